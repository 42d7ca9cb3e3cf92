/*
 * Catches a ball, seats it in the barrel and sends it off in time with the shooting animation.
 * OnBallTrigger parents the ball and slides it to the seat, and only the end of that slide allows
 * shooting. Shoot empties the cannon at once, then calls shootEvent at the animation's fire event.
 * The fired ball is remembered so that it is not caught again on its way out, and LateUpdate keeps
 * the picture in line with the aim.
 */
#include "game/objects/Cannon.h"

#include <cmath>
#include <memory>

#include "engine/anim/Skeleton.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/GameObject.h"
#include "engine/core/OperationRegistry.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/ContactEvent.h"
#include "engine/tween/Tweens.h"
#include "game/ball/BallAsBullet.h"
#include "game/ball/BallController.h"
#include "game/level/GamePlayController.h"
#include "game/services/Extended.h"
#include "game/services/SimpleAudio.h"

namespace rb::game {

namespace {
// Keys refer to events by index into the skeleton's data; an index out of range is passed over.
bool HasEvent(const TrackEntry& entry, const SkeletonAnimation& skeleton, std::string_view name) {
    const Animation* animation = entry.GetAnimation();
    const SkeletonData* data = skeleton.data();
    if (!animation || !data) return false;
    for (const EventKey& key : animation->events)
        if (key.event >= 0 && static_cast<size_t>(key.event) < data->events.size() &&
            data->events[static_cast<size_t>(key.event)].name == name)
            return true;
    return false;
}
}  // namespace

void Cannon::DeclareOperations(OperationRegistry& registry) {
    registry.Add<Cannon>("UpdateDirection", &Cannon::UpdateDirection);
    ContactOperations<Collider2D*>::Global().Add<Cannon>("OnBallTrigger", &Cannon::OnBallTrigger);
    ContactOperations<Collider2D*>::Global().Add<Cannon>("OnBallExit", &Cannon::OnBallExit);
}

void Cannon::Start() { PlayIdle(); }

void Cannon::LateUpdate() {
    SkeletonAnimation* picture = animation.Get();
    const GameObject* barrel = icon.Get();
    Skeleton* skeleton = picture ? picture->skeleton() : nullptr;
    if (!skeleton || !barrel || barrelBone.empty()) return;
    // A rotator may turn the whole cannon: the picture turns back so the base stays upright,
    // and the barrel bone takes the whole turn.
    const float turn = transform().EulerAngles().z;
    if (picture->gameObject() != gameObject()) {
        Transform& t = picture->transform();
        const Vector3 e = t.LocalEulerAngles();
        if (e.z != -turn) {
            const float r = -turn * kDeg2Rad;
            // The foot offset is turned by the opposite angle. With turn 90 and pictureDrop 2 the
            // local position becomes (-2, 0), which the turn of a directly parenting cannon
            // carries back to (0, -2), below the pivot.
            const Vector2 foot{0, -pictureDrop};
            t.SetLocalPosition({foot.x * std::cos(r) - foot.y * std::sin(r), foot.x * std::sin(r) + foot.y * std::cos(r),
                                t.LocalPosition().z});
            t.SetLocalEulerAngles({e.x, e.y, -turn});
        }
    }
    if (Bone* bone = skeleton->FindBone(barrelBone)) {
        // Added on top of the pose, so the bone's rotation has to be set afresh each frame or the
        // turn would pile up. The world transform is then recomputed for the new angle to show.
        bone->rotation += barrel->transform().LocalEulerAngles().z + turn;
        skeleton->UpdateWorldTransform();
    }
}

Vector2 Cannon::Direction() const {
    const GameObject* barrel = icon.Get();
    return barrel ? barrel->transform().Right() : transform().Right();
}

void Cannon::OnBallTrigger(Collider2D* collider) {
    if (!collider || !Extended::IsInLayerMask(collider->gameObject(), layerCollider)) return;
    // One ball at a time. As ball is set before the slide begins, repeated contacts during loading
    // end here too.
    if (ball) return;
    BallController* caught = collider->gameObject()->GetComponentInParent<BallController>();
    if (!caught)
        if (auto* level = GamePlayController::Instance()) caught = level->ball.Get();
    if (!caught) return;
    // The ball just fired is taken again only after it has left the trigger and its bullet flight
    // is over; otherwise the barrel would swallow it while it leaves.
    if (caught->gameObject() == _fired.Get()) {
        const bool stillFlying = caught->bullet && caught->bullet->bulletActive;
        if (!_firedLeft || stillFlying) return;
        _fired = nullptr;
    }
    GameObject* seat = ballContainer.Get();
    if (!seat) seat = gameObject();
    ball = caught;
    GameObject* b = caught->gameObject();
    b->SetParent(seat, true);
    caught->SetOnCannon(this, Direction(), attackRange);
    WeakRef<Cannon> self(this);
    // The ball keeps its local depth; only x and y slide to the seat's origin.
    const float z = b->transform().LocalPosition().z;
    _load = Tweens::LocalMove(b->transform(), {0, 0, z}, kLoadSeconds)
                .SetEase(Ease::Linear)
                .OnStart([self] {
                    Cannon* c = self.Get();
                    if (SkeletonAnimation* s = c ? c->animation.Get() : nullptr) s->SetAnimation(0, c->prepare, false);
                })
                .OnComplete([self] {
                    // If the ball has been released or destroyed during the slide, nothing is
                    // armed.
                    Cannon* c = self.Get();
                    if (BallController* loaded = c ? c->ball.Get() : nullptr) loaded->SetCanShoot();
                });
}

// Compares with the fired ball's own object, so another body leaving does not count.
void Cannon::OnBallExit(Collider2D* collider) {
    if (collider && collider->gameObject() == _fired.Get()) _firedLeft = true;
}

void Cannon::UpdateDirection() {
    BallController* loaded = ball.Get();
    // Only the aim changes: turning cannon mode on again would stop the ball's move into the seat.
    if (loaded && loaded->bullet) loaded->bullet->SetCannon(this, Direction(), attackRange);
}

void Cannon::Shoot(std::function<void()> shootEvent) {
    // Remembered before ball is cleared, since the catch test and OnBallExit need to know which
    // ball went.
    if (BallController* leaving = ball.Get()) {
        _fired = leaving->gameObject();
        _firedLeft = false;
    }
    ball = nullptr;
    // Shared on purpose: fire is copied into two callbacks, and a plain bool would be copied with
    // it, letting each copy shoot once.
    auto fired = std::make_shared<bool>(false);
    WeakRef<Cannon> self(this);
    auto fire = [self, fired, shootEvent = std::move(shootEvent)] {
        if (*fired) return;
        *fired = true;
        if (Cannon* c = self.Get())
            if (SimpleAudio* sound = c->audio.Get(); sound && c->shotSound) sound->Play(c->shotSound, false);
        // Called even when the cannon has gone; only the sound depends on it.
        if (shootEvent) shootEvent();
    };
    SkeletonAnimation* skeleton = animation.Get();
    std::shared_ptr<TrackEntry> entry = skeleton ? skeleton->SetAnimation(0, shoot, false) : nullptr;
    if (!entry || !HasEvent(*entry, *skeleton, kFireEvent)) {
        // No "fire" to wait for (a missing or eventless animation): fire now rather than hold
        // the ball in the barrel for ever.
        fire();
        // With an animation but no event the ball leaves at once and idle waits for the animation
        // to end.
        if (!entry) PlayIdle();
        else entry->onComplete.Add([self](TrackEntry&) { if (Cannon* c = self.Get()) c->PlayIdle(); });
        return;
    }
    entry->onEvent.Add([fire](TrackEntry&, const AnimationEvent& e) {
        if (e.data && e.Name() == kFireEvent) fire();
    });
    // Completion fires as a fallback in case the event was not delivered; after a normal shot the
    // shared flag makes this call do nothing.
    entry->onComplete.Add([self, fire](TrackEntry&) {
        fire();
        if (Cannon* c = self.Get()) c->PlayIdle();
    });
}

void Cannon::PlayIdle() {
    if (SkeletonAnimation* s = animation.Get()) s->SetAnimation(0, idle, true);
}

}  // namespace rb::game
