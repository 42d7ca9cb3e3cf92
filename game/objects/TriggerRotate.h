#pragma once
// Turns its target between two set angles when a switch says so: SwitchOn() to `end`,
// SwitchOff() to `start`, each from wherever it stands.
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace rb {
class OperationRegistry;
}

namespace rb::game {

class SimpleAudio;

class TriggerRotate final : public Component {
public:
    WeakRef<GameObject> target;
    Vector3 start;  // local Euler angles, degrees
    Vector3 end;
    float speed = 90.0f;  // degrees/s
    WeakRef<SimpleAudio> simpleAudio;
    AudioClipRef movingSound;
    bool IsOn = false;  // the state the level starts in

    static void DeclareOperations(OperationRegistry& registry);

    void Start() override;
    void SwitchOn();
    void SwitchOff();

private:
    void TurnTo(Vector3 angles, bool pauseAtEnd);
};

}  // namespace rb::game
