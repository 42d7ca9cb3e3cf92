#pragma once
// A patch of water that a freezing light turns to ice the ball can stand on. It stays frozen
// while the light keeps hitting it and melts half a second after the light leaves. It never
// closes around a body on blockMask (the ball) that is still inside it: the ice waits until
// the body is out.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/tween/Tween.h"

namespace rb {
class BoxCollider2D;
class OperationRegistry;
class SpriteRenderer;
}

namespace rb::game {

class SimpleAudio;

class Ice final : public Component {
public:
    static constexpr float kFadeSeconds = 0.5f;
    static constexpr float kHoldSeconds = 0.5f;  // scaled time the ice stays after the last light

    WeakRef<SpriteRenderer> iceRenderer;
    WeakRef<BoxCollider2D> collider2D;  // over the water; a trigger while melted
    uint32_t blockMask = 0;             // bodies that keep the ice from closing around them
    WeakRef<SimpleAudio> simpleAudio;   // plays as the water starts to freeze

    static void DeclareOperations(OperationRegistry& registry);

    void Awake() override;
    void Update() override;
    void OnActive();

    bool activeByLight() const { return _activeByLight; }
    bool solid() const;

private:
    Routine ReleaseLater();
    void Release();
    void Fade(float alpha);
    void TryClose();
    bool BodyInside() const;

    bool _activeByLight = false;
    bool _closing = false;  // frozen, but waiting for a body to leave before turning solid
    RoutineHandle _release;
    Tween _fade;
};

}  // namespace rb::game
