#pragma once
// A pressure plate: pressed while at least one body stands on it, released when the last one
// steps off. The switch follows the end of each move, so a quick hop on and off that is undone
// before the plate arrives flips nothing.
#include "engine/core/Object.h"
#include "game/objects/Switch.h"

namespace rb {
class OperationRegistry;
}

namespace rb::game {

class SimpleAudio;

class StandUpSwitch final : public Switch {
public:
    WeakRef<GameObject> off;  // marks the released plate; hidden at start
    WeakRef<GameObject> on;   // marks the pressed plate; hidden at start
    WeakRef<SimpleAudio> simpleAudio;

    static void DeclareOperations(OperationRegistry& registry);

    void Start() override;
    void TriggerEnter(Collider2D* other);
    void TriggerExit(Collider2D* other);

    int bodiesOn() const { return _countTrigger; }

private:
    void MoveTo(GameObject* marker, bool pressed);

    int _countTrigger = 0;
};

}  // namespace rb::game
