#pragma once
// A spring pad: the ball landing on it squashes its coil (or bobs its body) and, unless the jump
// is switched off, is thrown at the spring's velocity with the spring's sound.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"

namespace rb {
class OperationRegistry;
struct Collision2D;
}

namespace rb::game {

class Spring final : public Component {
public:
    static constexpr const char* kPlayerTag = "Player";
    static constexpr float kPunch = 0.3f;         // coil scale, or body drop in units
    static constexpr float kPunchSeconds = 1.0f;
    static constexpr float kPunchVibrato = 10.0f;
    static constexpr float kPunchElasticity = 1.0f;

    Vector2 force{0, 14};          // units/s: the ball's velocity after the bounce
    WeakRef<GameObject> obj;       // the spring's body
    WeakRef<GameObject> spring;    // the coil; none: the body bobs instead
    bool forceJump = true;

    static void DeclareOperations(OperationRegistry& registry);

    void OnObjectCollision(const Collision2D& contact);

private:
    Tween _punch;
};

}  // namespace rb::game
