/*
 * Answers a contact with the player by animating the pad and then launching the ball. The handler
 * is registered by name in the contact table, and the tween it starts is kept in a member so that
 * the next bounce can finish it. The animation runs for every player contact, while the launch and
 * its sound depend on the jump flag.
 */
#include "game/objects/Spring.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/ContactEvent.h"
#include "engine/tween/Tweens.h"
#include "game/ball/BallController.h"
#include "game/services/SoundInGameManager.h"

namespace rb::game {

void Spring::DeclareOperations(OperationRegistry&) {
    ContactOperations<const Collision2D&>::Global().Add<Spring>("OnObjectCollision", &Spring::OnObjectCollision);
}

void Spring::OnObjectCollision(const Collision2D& contact) {
    GameObject* other = contact.gameObject;
    if (!other || !other->CompareTag(kPlayerTag)) return;
    // A new bounce starts from rest: a punch on top of a running one would drift the coil.
    if (_punch.IsActive()) _punch.Complete();
    if (GameObject* coil = spring.Get()) {
        // Finishing the coil's other tweens first makes the punch start from the settled scale.
        Tweens::Complete(coil->transform());
        _punch = Tweens::PunchScale(coil->transform(), {0, kPunch, 0}, kPunchSeconds, kPunchVibrato, kPunchElasticity);
    } else if (GameObject* body = obj.Get()) {
        _punch =
            Tweens::PunchPosition(body->transform(), {0, -kPunch, 0}, kPunchSeconds, kPunchVibrato, kPunchElasticity);
    }
    _punch.SetEase(Ease::OutBounce);
    // With the jump off the pad still squashes, but neither throws nor sounds.
    if (!forceJump) return;
    BallController* ball = other->GetComponent<BallController>();
    // The tagged object may be one that lacks the controller itself, so the ball's single instance
    // stands in.
    if (!ball) ball = BallController::Instance();
    if (ball) ball->SetForceInstant(force);
    if (auto* sound = SoundInGameManager::Instance()) sound->PlaySpringSound();
}

}  // namespace rb::game
