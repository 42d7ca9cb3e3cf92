/*
 * Raises a platform on a growing column once triggered. Start lays both out at rest. ActiveRainBow
 * plays the trigger animation, whose end calls Rise, and Rise moves the platform to the end point
 * while FitColumn stretches the column's sprite, collider and buoyancy surface beneath it. Arrived
 * switches the platform's collider back on and sets complete. ActivePlatform makes that collider
 * solid, at once if the platform has arrived, otherwise on arrival.
 */
#include "game/objects/Rainbow.h"

#include <cmath>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/GameObject.h"
#include "engine/core/OperationRegistry.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/BuoyancyEffector2D.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "game/ball/BallController.h"
#include "game/level/GamePlayController.h"
#include "game/services/SimpleAudio.h"

namespace rb::game {

void Rainbow::DeclareOperations(OperationRegistry& registry) {
    registry.Add<Rainbow>("ActiveRainBow", &Rainbow::ActiveRainBow);
    registry.Add<Rainbow>("ActivePlatform", &Rainbow::ActivePlatform);
}

void Rainbow::Start() { Layout(); }

float Rainbow::HalfPlatformHeight() const {
    const BoxCollider2D* box = platformBoxCollider.Get();
    const GameObject* platform = topPlatform.Get();
    if (!box || !platform) return 0;
    // The scale brings the box into world units: size 1 on a platform scaled by 2 gives 1. fabs
    // keeps the result positive under a mirrored scale.
    return box->size().y * std::fabs(platform->transform().LossyScale().y) / 2;
}

void Rainbow::Layout() {
    GameObject* platform = topPlatform.Get();
    GameObject* column = rainbow.Get();
    if (haveTrigger && platform && start) {
        const Vector3 s = start.Get()->transform().Position();
        platform->SetActive(true);
        platform->transform().SetPosition(s);
        if (column) {
            const Vector3 c = column->transform().Position();
            // Puts the column's top against the platform's underside: with s.y 10, half height 0.5
            // and height 4, the centre is 7.5 and the column spans 5.5 to 9.5.
            column->transform().SetPosition({s.x, s.y - (HalfPlatformHeight() + height / 2), c.z});
        }
    } else if (platform) {
        platform->SetActive(false);
    }
    if (SpriteRenderer* r = rainbowRenderer.Get()) r->size = {width, height};
    if (BoxCollider2D* box = rainBowCollider.Get()) box->SetSize({width, height});
    if (BuoyancyEffector2D* e = effector.Get()) e->surfaceLevel = height / 2;
}

void Rainbow::Update() {
    _offsetY += flowSpeed * Time::deltaTime();
    if (SpriteRenderer* r = rainbowRenderer.Get()) {
        // Starts from the renderer's current block, so other properties set on it are kept.
        MaterialPropertyBlock block = r->GetPropertyBlock();
        block.SetMainTextureScaleOffset({1, 1}, {0, _offsetY});
        r->SetPropertyBlock(block);
    }
}

void Rainbow::ActiveRainBow() {
    // Nothing in this class clears isActive, so later triggers are ignored.
    if (isActive) return;
    isActive = true;
    // Off during the rise, so the ball does not collide with the platform until Arrived enables it
    // again.
    if (BoxCollider2D* box = platformBoxCollider.Get()) box->SetEnabled(false);
    BallController* ball = nullptr;
    if (auto* level = GamePlayController::Instance()) ball = level->ball.Get();
    if (!ball) ball = BallController::Instance();
    if (ball) ball->SetForceInstant(force);
    if (SimpleAudio* sound = audio.Get()) sound->Play();
    SkeletonAnimation* s = animation.Get();
    // Not looped, since Rise waits for its completion.
    auto entry = s ? s->SetAnimation(0, triggerAnim, false) : nullptr;
    if (!entry) {
        Rise();  // nothing to wait for
        return;
    }
    WeakRef<Rainbow> self(this);
    entry->onComplete.Add([self](TrackEntry&) {
        if (Rainbow* r = self.Get()) r->Rise();
    });
}

void Rainbow::Rise() {
    // A repeated completion must not start a second tween or replay the arrival.
    if (_rise.IsActive() || complete) return;
    if (SkeletonAnimation* s = animation.Get()) s->SetAnimation(0, onAnim, true);
    GameObject* platform = topPlatform.Get();
    // With no platform or no goal the rise counts as done at once, so complete still gets set.
    if (!platform || !end) {
        Arrived();
        return;
    }
    WeakRef<Rainbow> self(this);
    _rise = Tweens::Move(platform->transform(), end.Get()->transform().Position(), speed)
                .SetSpeedBased()
                .SetEase(ease)
                .OnUpdate([self] {
                    if (Rainbow* r = self.Get()) r->FitColumn();
                })
                .OnComplete([self] {
                    if (Rainbow* r = self.Get()) r->Arrived();
                });
}

void Rainbow::FitColumn() {
    const GameObject* platform = topPlatform.Get();
    if (!platform || !start) return;
    const Vector3 p = platform->transform().Position();
    const float t = p.y;
    const float s = start.Get()->transform().Position().y;
    // The resting height plus the climb: from 10 to 13 with height 4 gives 7. With half height 0.5
    // the centre becomes 13 - (0.5 + 3.5) = 9, so the foot stays at 5.5.
    const float d = std::fabs(t - s + height);
    // The column keeps its foot where it was authored and reaches up to the platform's bottom.
    if (GameObject* column = rainbow.Get()) {
        const float z = column->transform().Position().z;
        column->transform().SetPosition({p.x, t - (HalfPlatformHeight() + d / 2), z});
    }
    float w = width;
    if (SpriteRenderer* r = rainbowRenderer.Get()) {
        w = r->size.x;
        r->size = {w, d};
    }
    if (BoxCollider2D* box = rainBowCollider.Get()) box->SetSize({w, d});
    if (BuoyancyEffector2D* e = effector.Get()) e->surfaceLevel = d / 2;
}

void Rainbow::Arrived() {
    // Fits the column to the final position, also when Rise came here without a tween.
    FitColumn();
    if (BoxCollider2D* box = platformBoxCollider.Get()) {
        // Stays a trigger, which does not block the ball, unless ActivePlatform was already called
        // during the rise.
        box->SetTrigger(!_solidOnArrival);
        box->SetEnabled(true);
    }
    complete = true;
    if (SkeletonAnimation* s = animation.Get()) s->SetAnimation(0, idleAnim, true);
}

void Rainbow::ActivePlatform() {
    if (!complete) {
        // Asked too early (the ball left the column before the platform got there): keep the
        // request, or the platform would stay a trigger area for good.
        _solidOnArrival = true;
        return;
    }
    if (BoxCollider2D* box = platformBoxCollider.Get()) box->SetTrigger(false);
}

}  // namespace rb::game
