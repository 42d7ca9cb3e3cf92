/*
 * Gathers touch and keyboard input into a few shared fields and, once per frame, hands the result
 * to the movement part, the cannon part or the jetpack part. Touch calls and key reads write the
 * same fields, so whichever wrote last decides. Damage, revive, magnet and cannon calls are passed
 * on to the part concerned, and a part left null turns its calls into no-ops. Win runs the goal
 * exit itself and reports to the level at its end.
 */
#include "game/ball/BallController.h"

#include "engine/core/GameObject.h"
#include "engine/core/OperationRegistry.h"
#include "engine/input/Input.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/tween/Tweens.h"
#include "game/ball/BallAnimation.h"
#include "game/ball/BallAsBullet.h"
#include "game/ball/BallAttack.h"
#include "game/ball/BallHealth.h"
#include "game/ball/BallJetPack.h"
#include "game/ball/BallMagnetic.h"
#include "game/ball/BallMovement.h"
#include "game/ball/IBallLevel.h"
#include "game/services/SoundInGameManager.h"

namespace rb::game {

namespace {
constexpr float kWinMoveSeconds = 1.6f;
constexpr float kWinShrinkSeconds = 1.0f;
}  // namespace

void BallController::DeclareOperations(OperationRegistry& r) {
    r.Add<BallController>("MoveLeft", &BallController::MoveLeft);
    r.Add<BallController>("MoveRight", &BallController::MoveRight);
    r.Add<BallController>("Jump", &BallController::Jump);
    r.Add<BallController>("JetpackLeft", &BallController::JetpackLeft);
    r.Add<BallController>("JetpackRight", &BallController::JetpackRight);
    r.Add<BallController>("CancelAllMove", &BallController::CancelAllMove);
    r.Add<BallController>("Revive", &BallController::Revive);
    r.Add<BallController>("CollectingCoin", &BallController::CollectingCoin);
    r.Add<BallController>("Collected", &BallController::Collected);
    r.Add<BallController>("ActiveMagnet", &BallController::ActiveMagnet);
    r.Add<BallController>("ActiveHeartEffect", &BallController::ActiveHeartEffect);
    r.Add<BallController>("SetCanDamage", &BallController::SetCanDamage);
    r.Add<BallController>("SetCanShoot", &BallController::SetCanShoot);
}

void BallController::SetLevel(Component* level) { _level = level; }

// Null when no level was set, when it has since been destroyed, or when the component does not
// implement IBallLevel; callers have to handle all three alike.
IBallLevel* BallController::Level() const { return dynamic_cast<IBallLevel*>(_level.Get()); }

void BallController::Awake() { ClaimInstance(); }

void BallController::OnDestroy() { ReleaseInstance(); }

void BallController::Start() {
    // The jetpack is set up only on jetpack levels. Elsewhere its controller reference stays
    // empty, which makes its FixedUpdate return at once and leave the body to BallMovement.
    if (jetpackMode && jetpack) jetpack->Init(this);
    if (magnetic) magnetic->Init(this);
    if (movement) movement->Init(this);
    if (health) health->Init(this);
    if (attack) attack->Init(this);
    if (bullet) bullet->Init(this);
    if (animation) animation->Init(this);
}

bool BallController::CanControl() const {
    const IBallLevel* level = Level();
    const bool playing = !level || level->GetGameState() == GameState::Playing;
    return playing && !IsDie();
}

bool BallController::IsDie() const { return health && health->isDie; }

void BallController::MoveLeft(bool release) { _touchDirection = release ? MoveDirection::None : MoveDirection::Left; }

void BallController::MoveRight(bool release) {
    _touchDirection = release ? MoveDirection::None : MoveDirection::Right;
}

void BallController::Jump(bool release) {
    _holdJump = !release;
    if (bullet && bullet->bulletActive) bullet->Shoot();
}

void BallController::JetpackLeft(bool release) { _isJetpackingLeft = !release; }

void BallController::JetpackRight(bool release) { _isJetpackingRight = !release; }

void BallController::CancelAllMove() {
    _holdJump = false;
    _touchDirection = MoveDirection::None;
}

// Writes only on a held or released key, so an idle keyboard leaves the touch state as it was.
// With left and right both held, the normal mode ends on Right because that test comes second,
// while the jetpack mode sets both flags and UpdateJetpack lets them cancel out.
void BallController::ReadKeyboardDirection(bool jetpackFlags) {
    ButtonState left = Input::GetAction(Action::Left);
    ButtonState right = Input::GetAction(Action::Right);
    ButtonState up = Input::GetAction(Action::Jump);
    if (jetpackFlags) {
        if (left.held) _isJetpackingLeft = true;
        if (right.held) _isJetpackingRight = true;
        if (left.released) _isJetpackingLeft = false;
        if (right.released) _isJetpackingRight = false;
    } else {
        if (left.held) _touchDirection = MoveDirection::Left;
        if (right.held) _touchDirection = MoveDirection::Right;
        if (left.released || right.released) _touchDirection = MoveDirection::None;
    }
    if (up.held) _holdJump = true;
    if (up.released) _holdJump = false;
}

void BallController::Update() {
    // Cannon mode takes the normal path even on a jetpack level, because only UpdateNormal knows
    // how to fire the cannon.
    const bool cannon = bullet && bullet->bulletActive;
    if (!jetpackMode || cannon) UpdateNormal();
    else UpdateJetpack();
}

void BallController::UpdateNormal() {
    ReadKeyboardDirection(false);
    const bool canControl = CanControl();
    const bool cannon = bullet && bullet->bulletActive;
    if (!movement) return;
    if (!canControl || cannon) {
        // The touch direction is dropped, not paused: a finger still down has to send MoveLeft or
        // MoveRight again once control returns, whereas a held key sets it anew on the next frame.
        _touchDirection = MoveDirection::None;
        movement->moveDirection = MoveDirection::None;
    } else if (_touchDirection == MoveDirection::Left) {
        movement->TouchMoveLeft(false);
    } else if (_touchDirection == MoveDirection::Right) {
        movement->TouchMoveRight(false);
    } else {
        movement->moveDirection = MoveDirection::None;
    }
    if (!canControl) return;
    if (cannon) {
        // The press fires the cannon; a jump as well would throw the seated ball off its line.
        if (_holdJump) bullet->Shoot();
        return;
    }
    // Sent every frame and not only on a change, so a button held through a fall is tried again
    // each frame and the ball jumps once it is grounded and its last jump has ended.
    movement->TouchJump(!_holdJump);
}

void BallController::UpdateJetpack() {
    ReadKeyboardDirection(true);
    if (!jetpack) return;
    if (_isJetpackingLeft && !_isJetpackingRight) jetpack->moveDirection = MoveDirection::Left;
    else if (_isJetpackingRight && !_isJetpackingLeft) jetpack->moveDirection = MoveDirection::Right;
    else jetpack->moveDirection = MoveDirection::None;
    jetpack->holdJump = _holdJump;
}

void BallController::Damage(DamageType damageType, int damage, GameObject* damageObj, bool lostLife) {
    if (health) health->Damage(damageType, damage, damageObj, lostLife);
}

void BallController::Revive() {
    // Cannon mode ends first: leaving it clears invulnerability, which the revive's blink needs.
    gameObject()->SetParent(nullptr, true);
    if (bullet) bullet->SetBallAsBullet(false);
    if (health) health->Revive();
}

// Despite the name, force is a velocity that replaces both components. It opens no forced-motion
// window as BallMovement::SetForce can, so the player's drive acts on it straight away.
void BallController::SetForceInstant(Vector2 force) {
    if (auto* body = GetComponent<Rigidbody2D>()) body->SetVelocity(force);
}

void BallController::CollectingCoin() {
    if (magnetic) magnetic->CollectingCoin();
}

void BallController::Collected() {
    if (magnetic) magnetic->Collected();
}

void BallController::ActiveMagnet(bool active) {
    if (magnetic) magnetic->ActiveMagnet(active);
}

void BallController::ActiveHeartEffect() {
    if (GameObject* fx = heartEffect.Get()) fx->SetActive(true);
}

// Switches the area with which the ball hurts enemies; whether the ball itself can be hurt is kept
// in BallHealth.
void BallController::SetCanDamage(bool value) {
    if (GameObject* area = attackTransform.Get()) area->SetActive(value);
}

void BallController::SetOnCannon(Component* cannon, Vector2 direction, float range) {
    if (!bullet) return;
    bullet->SetBallAsBullet(true);
    bullet->SetCannon(cannon, direction, range);
}

void BallController::SetCanShoot() {
    if (bullet) bullet->SetCanShoot();
}

void BallController::Win(GameObject* target) {
    if (animation) animation->PlaySmile();
    // The End state comes before the input fields are cleared: from here CanControl needs Playing
    // and fails, so a key still held cannot drive the ball during the exit.
    if (IBallLevel* level = Level()) level->SetGameState(GameState::End);
    _holdJump = false;
    _touchDirection = MoveDirection::None;
    if (auto* body = GetComponent<Rigidbody2D>()) {
        // The tweens below move the transform directly, so the body must no longer answer to
        // forces or keep its old speed, and the collider goes off so that nothing blocks the way
        // to the goal.
        body->SetKinematic(true);
        body->SetVelocity({0, 0});
    }
    if (auto* circle = GetComponent<CircleCollider2D>()) circle->SetEnabled(false);
    // Tweens already running on this transform would fight the exit over position and scale, so
    // they go before the new ones are made.
    Tweens::Kill(transform());
    if (target) {
        // The goal is read once, so a target that moves later is not followed. The shrink takes
        // 1.0 s and the move 1.6 s, so the ball has vanished 0.6 s before its path ends.
        Vector3 goal = target->transform().Position();
        Tweens::MoveX(transform(), goal.x, kWinMoveSeconds).SetEase(Ease::OutBack);
        Tweens::MoveY(transform(), goal.y, kWinMoveSeconds).SetEase(Ease::OutBack);
    }
    Tweens::Scale(transform(), 0.0f, kWinShrinkSeconds).SetEase(Ease::Linear);
    // The callback may outlive the ball, so it holds a weak reference and looks the level up again
    // when it runs.
    WeakRef<BallController> self(this);
    auto finish = [self] {
        if (BallController* c = self.Get())
            if (IBallLevel* level = c->Level()) level->Win();
    };
    if (auto* sound = SoundInGameManager::Instance()) {
        sound->PlayBallWinSound();
        sound->PlayWinSound(finish);
    } else {
        // With no sound manager there is nobody to call back, and the level would never hear of
        // the win.
        finish();
    }
}

}  // namespace rb::game
