/*
 * Runs a patrolling enemy from two loops: the physics step rolls it, and the frame update looks
 * first for the ball, then for an obstacle. An obstacle starts the jump routine, and _isJumping
 * holds back another until that one ends. A ball in reach stops the running routines and starts
 * the explosion, whose isDie flag shuts off both loops.
 */
#include "game/enemies/E2.h"

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/OperationRegistry.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"

namespace rb::game {

namespace {

// False for a missing or inactive effect, or one without a particle system, so a wait on it ends
// at once.
bool Playing(const GameObject* effect) {
    if (!effect || !effect->activeInHierarchy()) return false;
    const ParticleSystem* ps = effect->GetComponent<ParticleSystem>();
    return ps && ps->isPlaying();
}

}  // namespace

void E2::DeclareOperations(OperationRegistry& registry) {
    RollingPatrol::DeclareOperations(registry);
    registry.Add<E2>("Test", &E2::Test);
}

void E2::Awake() {
    if (ballLayerMask == 0) ballLayerMask = Physics2D::GetMask({"Ball"});
}

void E2::Start() {
    RollingPatrol::Start();
    Idle();
    if (GameObject* blast = damageExplode.Get()) blast->SetActive(false);
}

void E2::FixedUpdate() {
    if (!isDie) Patrol();
}

// The overlap circle gives the distance and the height test then drops a ball above the health
// area. With health at y 1.0, a ball at 1.0 counts and one at 1.1 does not; without a health
// object the body's own height is used.
bool E2::CheckPlayerReach() const {
    const Rigidbody2D* body = rigidBody.Get();
    const GameObject* h = health.Get();
    if (!body) return false;
    // The ball lies on its own layer; the area of the stomp and of the magnet are not the ball.
    for (Collider2D* c : Physics2D::OverlapCircleAll(body->position(), distanceExploding, ballLayerMask)) {
        const GameObject* o = c->gameObject();
        if (!o || o->tag != "Player") continue;
        const float healthY = h ? h->transform().Position().y : body->position().y;
        if (o->transform().Position().y <= healthY) return true;
    }
    return false;
}

// Looks sideways along the move direction, not down. The ray starts at the body's centre, so its
// length includes the radius: 0.5 + 0.1 reaches 0.6 units when no collider is set.
bool E2::CheckGround() const {
    const Rigidbody2D* body = rigidBody.Get();
    if (!body) return false;
    const float radius = _circleCollider2D ? _circleCollider2D.Get()->radius() : 0.5f;
    const Vector2 along{static_cast<float>(static_cast<int>(_moveDirection)), 0};
    return Physics2D::Raycast(body->position(), along, radius + kObstacleReach, groundLayerMask,
                              QueryTriggers::Ignore)
        .has_value();
}

void E2::Update() {
    if (isDie) return;
    if (CheckPlayerReach()) {
        Log::Debug("player reach");
        // Ends a jump or patrol pause still in progress, which could otherwise set _moveDirection
        // again during the fuse.
        StopAllRoutines();
        _isJumping = false;
        StartRoutine(ExplodeRoutine());
        return;
    }
    if (!_isJumping && CheckGround()) {
        Log::Debug("jumping " + std::string(_isJumping ? "true" : "false"));
        _isJumping = true;
        StartRoutine(JumpRoutine());
    }
}

void E2::Test() {
    StopAllRoutines();
    StartRoutine(JumpRoutine());
}

Routine E2::JumpRoutine() {
    Log::Debug("Go jump");
    lastMoveDirection = _moveDirection;
    _moveDirection = MoveDirection::None;
    PlaySound(jumpSound, false);
    if (Rigidbody2D* body = rigidBody.Get()) body->AddForce({0, force}, ForceMode2D::Impulse);
    co_await WaitWhile([this] { return CheckGround(); });
    _moveDirection = lastMoveDirection;
    for (;;) {
        if (!CheckGround()) break;
        if (Rigidbody2D* body = rigidBody.Get()) {
            // A heavier body gets a stronger push: force 12 and mass 1 give 12 / 10 + 2 * 1 = 3.2,
            // signed by the direction.
            const float push = force / kPushForceDivisor + kPushBodyMassFactor * body->mass();
            body->AddForce({push * static_cast<float>(static_cast<int>(_moveDirection)), 0});
        }
        co_await NextFrame{};
    }
    PlaySound(collideGroundSound, false);
    _isJumping = false;
}

Routine E2::ExplodeRoutine() {
    // Set before the fuse, this makes Damage ignore stomps and makes BeginDeath return early, so a
    // call to Die cannot stop this routine halfway.
    isDie = true;
    _exploding = true;
    if (Rigidbody2D* body = rigidBody.Get()) {
        body->SetVelocity({0, 0});
        body->SetAngularVelocity(0);
        body->SetFreezeRotation(true);
    }
    if (SkeletonAnimation* a = anim.Get()) a->SetAnimation(0, die, true);
    co_await WaitForSeconds(kFuseSeconds);
    if (GameObject* blast = damageExplode.Get()) blast->SetActive(true);
    if (SkeletonAnimation* a = anim.Get()) {
        a->SetTimeScale(0);
        a->gameObject()->SetActive(false);
    }
    if (GameObject* fx = explodeEffect.Get()) fx->SetActive(true);
    if (GameObject* a = attack.Get()) a->SetActive(false);
    if (GameObject* h = health.Get()) h->SetActive(false);
    // The blast lasts a moment, and longer while the stomp's hit effect plays; it never hangs
    // on an effect the enemy does not have.
    co_await WaitForSeconds(kBlastSeconds);
    co_await WaitWhile([this] { return Playing(damageEffect.Get()); });
    if (GameObject* blast = damageExplode.Get()) blast->SetActive(false);
}

}  // namespace rb::game
