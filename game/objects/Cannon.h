#pragma once
// A cannon the ball rolls into: it draws the ball into its barrel, holds it aimed along the
// barrel (fixed, or turned by a rotator that calls UpdateDirection), and on the player's jump
// fires it in cannon mode.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "game/ball/IBallCannon.h"

namespace rb {
class Collider2D;
class OperationRegistry;
class SkeletonAnimation;
}

namespace rb::game {

class BallController;
class SimpleAudio;

class Cannon final : public Component, public IBallCannon {
public:
    static constexpr float kLoadSeconds = 0.15f;
    static constexpr const char* kFireEvent = "fire";

    WeakRef<GameObject> icon;           // the barrel; its right direction is the firing direction
    WeakRef<GameObject> ballContainer;  // where the ball sits
    float startAngle = 0;               // degrees: the barrel's authored local z angle
    float attackRange = 10;             // units the ball flies
    uint32_t layerCollider = 0;         // layers that can enter
    WeakRef<SkeletonAnimation> animation;
    // The skeleton's bone drawn as the barrel: it takes icon's turn every frame, so the picture
    // aims where the shot goes while the base stays upright. Empty: the skeleton is left alone.
    std::string barrelBone;
    float pictureDrop = 0;  // units the skeleton's root (the base's foot) sits below this object
    std::string idle = "idle", prepare = "prepare", shoot = "shoot";
    WeakRef<BallController> ball;       // the ball inside, if any
    WeakRef<SimpleAudio> audio;         // plays shotSound when the ball leaves
    AudioClipRef shotSound;

    static void DeclareOperations(OperationRegistry& registry);

    void Start() override;
    void LateUpdate() override;
    void OnBallTrigger(Collider2D* collider);
    void OnBallExit(Collider2D* collider);
    void UpdateDirection();
    void Shoot(std::function<void()> shootEvent) override;

    Vector2 Direction() const;
    bool loading() const { return _load.IsActive(); }

private:
    void PlayIdle();

    Tween _load;
    // The ball this cannon fired last: it flies out through the catch area and must not be
    // caught again on its way, only once it has left the area and its flight is over.
    WeakRef<GameObject> _fired;
    bool _firedLeft = false;
};

}  // namespace rb::game
