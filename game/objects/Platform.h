#pragma once
// A platform that carries the ball: a ball landing on top of it (its origin more than
// kCarryHeight above the platform's) rides along as its child until it leaves the platform,
// dies or revives, or the carrier says the ride is over (OnMoveEnd). A ball that jumps off keeps
// pace with the platform across.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace rb {
class OperationRegistry;
}

namespace rb::game {

class GamePlayController;

class Platform final : public Component {
public:
    static constexpr float kCarryHeight = 0.6f;  // units between the origins
    static constexpr const char* kPlayerTag = "Player";

    bool fixedRotation = false;
    Vector3 fixedLocalEulerAngles;  // degrees, world, while fixedRotation
    WeakRef<GameObject> child;      // the ball while it rides

    static void DeclareOperations(OperationRegistry& registry);

    void Start() override;
    void OnDestroy() override;
    void LateUpdate() override;
    void OnCollisionEnter2D(const Collision2D& collision) override;
    void OnCollisionExit2D(const Collision2D& collision) override;

    void OnMoveEnd();
    // Relay hooks that the scene may wire; the riding is done by the contact callbacks above.
    void CollisionEnter(const Collision2D&) {}
    void CollisionExit(const Collision2D&) {}

private:
    static constexpr float kMinScale = 1e-4f;
    static constexpr float kMaxCarrySpeed = 20.0f;  // units/s; a carrier never moves faster
    static constexpr float kJumpingSpeed = 1.0f;    // units/s upward: leaving this fast is a jump
    float _speedX = 0;  // units/s this frame
    float _lastX = 0;
    bool _tracked = false;
    void Release();
    GameObject* RiderAnchor();

    WeakRef<GameObject> _anchor;
    WeakRef<GamePlayController> _level;
    uint32_t _reviveListener = 0;
};

}  // namespace rb::game
