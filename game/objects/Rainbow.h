#pragma once
// A rainbow lift: touched, it throws the ball upward and raises its top platform from `start`
// to `end`, the flowing column growing under it and carrying the ball in its buoyancy. On
// arrival the platform is a trigger area until ActivePlatform makes it solid. Runs once.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace rb {
class BoxCollider2D;
class BuoyancyEffector2D;
class OperationRegistry;
class SkeletonAnimation;
class SpriteRenderer;
}

namespace rb::game {

class SimpleAudio;

class Rainbow final : public Component {
public:
    Vector2 force{0, 6};   // units/s: the ball's velocity when the rainbow starts
    bool haveTrigger = true;
    float width = 1.6f;    // units: the column's authored size
    float height = 1.0f;   // units
    WeakRef<GameObject> start, end;  // the top platform's lower and upper positions
    WeakRef<GameObject> topPlatform;
    WeakRef<BoxCollider2D> platformBoxCollider;
    WeakRef<BoxCollider2D> rainBowCollider;
    float speed = 3.0f;      // units/s of the rise
    float flowSpeed = 0.6f;  // texture repeats/s of the flow
    Ease ease = Ease::InOutSine;
    WeakRef<BuoyancyEffector2D> effector;
    WeakRef<GameObject> rainbow;  // the column's picture, drawn tiled
    WeakRef<SpriteRenderer> rainbowRenderer;
    WeakRef<SkeletonAnimation> animation;
    std::string triggerAnim = "trigger", onAnim = "on", idleAnim = "idle";
    WeakRef<SimpleAudio> audio;  // plays its own clip when the rainbow starts
    bool isActive = false;
    bool complete = false;

    static void DeclareOperations(OperationRegistry& registry);

    void Start() override;
    void Update() override;
    void ActiveRainBow();
    void ActivePlatform();
    // The layout outside play: the platform at start with the column of the authored size under it.
    void Layout();

    bool rising() const { return _rise.IsActive(); }

private:
    void Rise();
    void FitColumn();
    void Arrived();
    float HalfPlatformHeight() const;

    float _offsetY = 0;
    bool _solidOnArrival = false;  // ActivePlatform came before the platform arrived
    Tween _rise;
};

}  // namespace rb::game
