/*
 * Flies the ball from two inputs that BallController writes each frame, holdJump and
 * moveDirection. Each physics step turns them into force, sideways speed and a tilt of the
 * picture. The flags isFlying and isIdle make the exhaust, wing and face changes happen only when
 * thrust starts or stops. Init must have run, or the steps do nothing.
 */
#include "game/ball/BallJetPack.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"
#include "game/ball/BallAnimation.h"
#include "game/ball/BallController.h"

namespace rb::game {

namespace {
// Signed shortest turn from a to b, in (-180, 180].
float DeltaAngle(float a, float b) {
    // fmod leaves a value between -360 and 360, so one correction is enough. From 350 to -25 it
    // turns -375 into -15, and from 10 to 335 it turns 325 into -35.
    float d = std::fmod(b - a, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d <= -180.0f) d += 360.0f;
    return d;
}
}  // namespace

void BallJetPack::Init(BallController* controller) {
    _controller = controller;
    if (Rigidbody2D* body = _rigidbody2D.Get()) {
        body->SetGravityScale(fallGravityScale);
        body->SetFreezeRotation(true);
    }
    if (SkeletonAnimation* w = wings.Get()) {
        w->gameObject()->SetActive(true);
        w->ResetToSetupPose();
        w->Rebuild();
    }
    if (ParticleSystem* fx = jetpackFx.Get()) fx->gameObject()->SetActive(true);
}

void BallJetPack::TurnIcon(float targetDegrees, float rate) {
    GameObject* picture = icon.Get();
    if (!picture) return;
    Vector3 e = picture->transform().LocalEulerAngles();
    // The share of the remaining angle closed in this step: rate 5 with a 0.02 s step gives 0.1,
    // so the first step from 0 toward -25 turns 2.5 degrees. The clamp prevents overshoot.
    const float t = std::clamp(rate * Time::fixedDeltaTime(), 0.0f, 1.0f);
    e.z += DeltaAngle(e.z, targetDegrees) * t;
    picture->transform().SetLocalEulerAngles(e);
}

void BallJetPack::FixedUpdate() {
    BallController* controller = _controller.Get();
    Rigidbody2D* body = _rigidbody2D.Get();
    if (!controller || !body) return;
    BallAnimation* animation = controller->animation;

    if (holdJump) {
        isIdle = false;
        if (!isFlying) {
            isFlying = true;
            if (ParticleSystem* fx = jetpackFx.Get()) fx->Play();
            if (SkeletonAnimation* w = wings.Get()) w->SetAnimation(0, "fly", true);
            if (animation) animation->PlaySmile();
        }
        if (body->velocity().y < maxSpeed) body->AddForce({0, jetpackForce});
    } else {
        isFlying = false;
        // Both flags start false, so the first step without thrust also puts the wings and face
        // into idle.
        if (!isIdle) {
            if (ParticleSystem* fx = jetpackFx.Get()) fx->StopEmitting();
            isIdle = true;
            if (SkeletonAnimation* w = wings.Get()) w->SetAnimation(0, "idle", true);
            if (animation) animation->PlayIdle();
        }
        body->AddForce({0, jetpackForce * kSinkForceShare});
    }

    if (moveDirection != MoveDirection::None) {
        const float d = static_cast<float>(static_cast<int>(moveDirection));
        Vector2 v = body->velocity();
        // v.x * d is the speed along the drive, so the limit never stops a turn back: moving right
        // at 3 while driving left counts as -3 and still gains speed.
        if (v.x * d < moveSpeed) body->SetVelocity({v.x + acceleration * d * Time::fixedDeltaTime(), v.y});
        TurnIcon(d * kTiltDegrees, rotationSpeed);
    } else {
        TurnIcon(0.0f, normalizeRotationSpeed);
    }
}

}  // namespace rb::game
