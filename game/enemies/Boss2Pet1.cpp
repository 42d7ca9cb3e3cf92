/*
 * A pet that drops from above without moving and begins to roll towards the ball at its first
 * ground contact. Boss2 calls Init right after spawning it, and the pet reports its end to that
 * boss once, whether it was killed through Die or removed through Lose.
 */
#include "game/enemies/Boss2Pet1.h"

#include "engine/core/GameObject.h"
#include "engine/core/OperationRegistry.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/ContactEvent.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/ball/BallController.h"
#include "game/enemies/Boss2.h"
#include "game/level/GamePlayController.h"

namespace rb::game {

void Boss2Pet1::DeclareOperations(OperationRegistry& registry) {
    RollingPatrol::DeclareOperations(registry);
    ContactOperations<const Collision2D&>::Global().Add<Boss2Pet1>("CollisionGround", &Boss2Pet1::CollisionGround);
}

// Moves the visible part along with the body, so both start at the drop point.
void Boss2Pet1::Init(Boss2* boss, Vector3 position, WeakRef<GameObject> leftEnd, WeakRef<GameObject> rightEnd) {
    left = leftEnd;
    right = rightEnd;
    parent = boss;
    if (Rigidbody2D* body = rigidBody.Get()) {
        body->transform().SetPosition(position);
        if (GameObject* d = display.Get()) d->transform().SetPosition(position);
    }
}

void Boss2Pet1::Start() {
    E1::Start();
    // Set after E1::Start, so these values stand whatever it assigns.
    _moveDirection = MoveDirection::None;  // it falls without rolling
    isStart = false;
}

void Boss2Pet1::FixedUpdate() {
    // Falling, it neither rolls nor pauses.
    if (isStart) E1::FixedUpdate();
}

// Only the first contact counts. A ball level with the pet, or no ball, sends it right.
void Boss2Pet1::CollisionGround(const Collision2D&) {
    if (isStart || isDie) return;
    isStart = true;
    Idle();
    float ballX = 0;
    bool haveBall = false;
    if (GamePlayController* level = GamePlayController::Instance())
        if (BallController* ball = level->ball.Get()) {
            ballX = ball->transform().Position().x;
            haveBall = true;
        }
    const GameObject* at = icon.Get();
    const float x = at ? at->transform().Position().x : transform().Position().x;
    _moveDirection = haveBall && ballX < x ? MoveDirection::Left : MoveDirection::Right;
}

void Boss2Pet1::Die() {
    if (isDie) return;
    EnemyController::Die();
    TellParent();
}

// Removes the pet without going through EnemyController::Die. Setting isDie first makes a later
// Die or Lose return at once.
void Boss2Pet1::Lose() {
    if (isDie) return;
    isDie = true;
    if (GameObject* a = attack.Get()) a->SetActive(false);
    if (GameObject* h = health.Get()) h->SetActive(false);
    StopAllRoutines();
    TellParent();
    Destroy(gameObject());
}

void Boss2Pet1::TellParent() {
    // Keeps the boss's count from dropping twice for one pet.
    if (_told) return;
    _told = true;
    if (Boss2* boss = parent.Get()) boss->OnPetDie();
}

}  // namespace rb::game
