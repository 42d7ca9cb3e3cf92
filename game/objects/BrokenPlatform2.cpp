/*
 * Drives a crumbling platform with one routine per cycle. OnImpact starts BreakCycle, which waits,
 * turns the collider into a trigger, waits again and plays the appearing animation; Reappeared
 * then makes it solid. iStart and isBreak together keep a second cycle from starting before that.
 */
#include "game/objects/BrokenPlatform2.h"

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/GameObject.h"
#include "engine/core/OperationRegistry.h"
#include "engine/physics/Collider2D.h"
#include "game/services/SimpleAudio.h"

namespace rb::game {

void BrokenPlatform2::DeclareOperations(OperationRegistry& registry) {
    registry.Add<BrokenPlatform2>("OnImpact", &BrokenPlatform2::OnImpact);
    registry.Add<BrokenPlatform2>("OnStay", &BrokenPlatform2::OnStay);
    registry.Add<BrokenPlatform2>("OnExit", &BrokenPlatform2::OnExit);
}

void BrokenPlatform2::Awake() {
    if (!collider2D) collider2D = GetComponent<Collider2D>();
}

void BrokenPlatform2::Start() {
    if (Collider2D* c = collider2D.Get()) c->SetTrigger(false);
    if (SkeletonAnimation* s = skeleton.Get()) s->SetAnimation(0, idleAnim, true);
}

void BrokenPlatform2::OnImpact() {
    if (isBreak) return;
    stay = true;
    // A landing during the count-down marks the platform as occupied but does not restart the
    // wait.
    if (iStart) return;
    if (SkeletonAnimation* s = skeleton.Get()) {
        s->SetAnimation(0, impactAnim, false);
        s->AddAnimation(0, stayInAnim, true);
    }
    PlayClip(impactSound);
    _cycle = StartRoutine(BreakCycle());
}

void BrokenPlatform2::OnStay() { stay = true; }

// Leaving does not call off the count-down; stay only decides which animation follows the
// reappearance.
void BrokenPlatform2::OnExit() { stay = false; }

Routine BrokenPlatform2::BreakCycle() {
    iStart = true;
    co_await WaitForSeconds(stayDuration);
    if (SkeletonAnimation* s = skeleton.Get()) s->SetAnimation(0, disappearAnim, false);
    isBreak = true;
    PlayClip(disappearSound);
    if (Collider2D* c = collider2D.Get()) c->SetTrigger(true);
    co_await WaitForSeconds(hideDuration);
    // The cycle flag falls before the platform is solid, but isBreak still turns landings away
    // until Reappeared.
    iStart = false;
    PlayClip(appearSound);
    SkeletonAnimation* s = skeleton.Get();
    auto entry = s ? s->SetAnimation(0, appearAnim, false) : nullptr;
    if (!entry) {
        // Without the animation there is nothing to wait for: a platform must not stay gone.
        Reappeared();
        co_return;
    }
    WeakRef<BrokenPlatform2> self(this);
    entry->onComplete.Add([self](TrackEntry&) {
        if (BrokenPlatform2* p = self.Get()) p->Reappeared();
    });
}

void BrokenPlatform2::Reappeared() {
    // Makes a repeated call harmless: only a crumbled platform is restored.
    if (!isBreak) return;
    isBreak = false;
    if (Collider2D* c = collider2D.Get()) c->SetTrigger(false);
    // Idle is skipped while a body is marked as standing on it.
    if (!stay)
        if (SkeletonAnimation* s = skeleton.Get()) s->SetAnimation(0, idleAnim, true);
}

}  // namespace rb::game

namespace rb::game {

void BrokenPlatform2::PlayClip(const AudioClipRef& clip) {
    SimpleAudio* player = audio.Get();
    if (player && clip) player->Play(clip, false);
}

}  // namespace rb::game
