#include "game/objects/Platform.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/core/OperationRegistry.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/ContactEvent.h"
#include "game/ball/BallController.h"
#include "game/level/GamePlayController.h"

namespace rb::game {

void Platform::DeclareOperations(OperationRegistry& registry) {
    registry.Add<Platform>("OnMoveEnd", &Platform::OnMoveEnd);
    ContactOperations<const Collision2D&>::Global().Add<Platform>("CollisionEnter", &Platform::CollisionEnter);
    ContactOperations<const Collision2D&>::Global().Add<Platform>("CollisionExit", &Platform::CollisionExit);
}

void Platform::Start() {
    // A revive puts the ball at its checkpoint: it must not arrive there as this platform's child.
    GamePlayController* level = GamePlayController::Instance();
    if (!level) return;
    _level = level;
    WeakRef<Platform> self(this);
    _reviveListener = level->onRevive.Add([self] {
        if (Platform* p = self.Get()) p->Release();
    });
}

void Platform::OnDestroy() {
    if (GamePlayController* level = _level.Get()) level->onRevive.Remove(_reviveListener);
    Release();
}

// The rider hangs under an anchor that undoes the platform's scale, so its own local scale stays
// 1 while it rides a platform sized by scaling it, and whatever scales the ball (its win, its
// effects) works as it does off a carrier.
GameObject* Platform::RiderAnchor() {
    if (!_anchor) {
        GameObject* anchor = gameObject()->scene()->CreateObject("Riders", gameObject());
        _anchor = anchor;
    }
    GameObject* anchor = _anchor.Get();
    const Vector3 scale = transform().LossyScale();
    auto inverse = [](float s) { return std::fabs(s) > kMinScale ? 1.0f / s : 1.0f; };
    anchor->transform().SetLocalScale({inverse(scale.x), inverse(scale.y), 1});
    return anchor;
}

void Platform::LateUpdate() {
    if (fixedRotation) transform().SetEulerAngles(fixedLocalEulerAngles);
    // How fast the platform goes across, after this frame's tweens have moved it.
    const float x = transform().Position().x;
    const float dt = Time::deltaTime();
    _speedX = 0;
    if (_tracked && dt > 0 && std::fabs(x - _lastX) / dt <= kMaxCarrySpeed) _speedX = (x - _lastX) / dt;  // faster: a jump back
    _lastX = x;
    _tracked = true;
    // A ball that died on board falls out of the ride (it may never send a contact exit).
    if (GameObject* rider = child.Get()) {
        const auto* ball = rider->GetComponent<BallController>();
        if (!rider->activeInHierarchy() || (ball && ball->IsDie())) Release();
    }
}

void Platform::OnCollisionEnter2D(const Collision2D& collision) {
    GameObject* other = collision.gameObject;
    if (!other || other->tag != kPlayerTag || child.Get() == other) return;
    if (other->transform().Position().y - kCarryHeight <= transform().Position().y) return;
    if (const auto* ball = other->GetComponent<BallController>(); ball && ball->IsDie()) return;
    // Riding on a second carrier ends the ride on the first.
    if (GameObject* previous = other->parent())
        if (GameObject* owner = previous->parent())
            if (auto* carrier = owner->GetComponent<Platform>(); carrier && carrier != this) carrier->Release();
    other->SetParent(RiderAnchor(), true);
    child = other;
}

void Platform::OnCollisionExit2D(const Collision2D& collision) {
    GameObject* rider = collision.gameObject;
    if (!rider || rider != child.Get()) return;
    Release();
    // A ball that jumps off a platform moving across keeps pace with it, as a player expects, and
    // comes down on it again rather than behind it. Rolling off, it has its own speed already.
    if (auto* body = rider->GetComponent<Rigidbody2D>(); body && body->velocity().y > kJumpingSpeed)
        body->SetVelocity({body->velocity().x + _speedX, body->velocity().y});
}

void Platform::OnMoveEnd() { Release(); }

void Platform::Release() {
    GameObject* rider = child.Get();
    child = nullptr;
    if (rider && rider->parent() && rider->parent() == _anchor.Get()) rider->SetParent(nullptr, true);
}

}  // namespace rb::game
