/*
 * Chooses which animation the skeleton plays and chains one to the next through completion
 * callbacks. Track 0 holds the main state, so a new mood replaces the last, while track 1 plays
 * random extras that start one another. Death ends in a timed hand-over to the caller's callback.
 * Callbacks hold the ball weakly, so one that fires after the ball is gone does nothing.
 */
#include "game/ball/BallAnimation.h"

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Engine.h"
#include "game/ball/BallController.h"
#include "game/ball/BallHealth.h"
#include "game/data/GameDataManager.h"

namespace rb::game {

void BallAnimation::Init(BallController* controller) {
    _controller = controller;
    if (GameDataManager* data = GameDataManager::Instance()) SetSkin(data->GetSkinInGame());
    PlayIdle();
}

void BallAnimation::SetSkin(const std::string& skin) {
    if (SkeletonAnimation* s = skeleton.Get()) s->SetInitialSkinAndRebuild(skin);
}

// True runs the animation at normal speed; false freezes it at its current pose.
void BallAnimation::PauseAnim(bool enable) {
    if (SkeletonAnimation* s = skeleton.Get()) s->SetTimeScale(enable ? 1.0f : 0.0f);
}

// A ball without a controller or health never counts as dead, so the moods keep working for it.
bool BallAnimation::IsDead() const {
    const BallController* c = _controller.Get();
    return c && c->health && c->health->isDie;
}

void BallAnimation::PlayIdle() {
    if (IsDead()) return;
    if (SkeletonAnimation* s = skeleton.Get()) s->SetAnimation(0, idle, true);
}

void BallAnimation::PlaySmile() {
    if (IsDead()) return;
    if (SkeletonAnimation* s = skeleton.Get()) s->SetAnimation(0, smile, true);
}

void BallAnimation::PlayHurt() {
    if (IsDead()) return;
    SkeletonAnimation* s = skeleton.Get();
    if (!s) return;
    // Clears the extra from track 1 so it does not play over the hurt pose, which then loops until
    // another call replaces it.
    s->SetEmptyAnimation(1, 0);
    s->SetAnimation(0, getHurt, true);
}

// Water plays drowning first and the death animation after it; other damage goes straight to the
// death animation. Either way complete is passed on to PlayDieThenHandOver.
void BallAnimation::PlayDie(DamageType damageType, std::function<void()> complete) {
    SkeletonAnimation* s = skeleton.Get();
    if (damageType != DamageType::Water) {
        PlayDieThenHandOver(std::move(complete));
        return;
    }
    std::shared_ptr<TrackEntry> entry;
    if (s) {
        s->SetEmptyAnimation(1, 0);
        entry = s->SetAnimation(0, drowning, false);
    }
    // Without the drowning animation nothing would ever complete it, and the death would hang.
    if (!entry || entry->IsEmpty()) {
        PlayDieThenHandOver(std::move(complete));
        return;
    }
    WeakRef<BallAnimation> self(this);
    // Shared with the callback so that a repeated completion event cannot start the death, and so
    // the hand-over, twice.
    auto fired = std::make_shared<bool>(false);
    entry->onComplete.Add([self, fired, complete = std::move(complete)](TrackEntry&) {
        if (*fired) return;
        *fired = true;
        if (BallAnimation* a = self.Get()) a->PlayDieThenHandOver(complete);
    });
}

// The hand-over runs on a timer, not on the animation's end, so it comes even when the skeleton or
// the die animation is missing. Real time keeps it going while game time is slowed or stopped.
void BallAnimation::PlayDieThenHandOver(std::function<void()> complete) {
    if (SkeletonAnimation* s = skeleton.Get()) s->SetAnimation(0, die, false);
    StartRoutine(CallAfterRealtime(kDieHandOverSeconds, std::move(complete)));
}

// fn is taken by value because the coroutine outlives the call; a reference could dangle after the
// wait.
Routine BallAnimation::CallAfterRealtime(float seconds, std::function<void()> fn) {
    co_await WaitForSecondsRealtime(seconds);
    if (fn) fn();
}

void BallAnimation::PlayRevive() {
    // The health's isDie must be cleared before this call, or the revive is skipped.
    if (IsDead()) return;
    SkeletonAnimation* s = skeleton.Get();
    if (!s) return;
    auto entry = s->SetAnimation(0, revive, false);
    if (!entry || entry->IsEmpty()) {
        PlayIdle();
        return;
    }
    WeakRef<BallAnimation> self(this);
    auto fired = std::make_shared<bool>(false);
    entry->onComplete.Add([self, fired](TrackEntry&) {
        if (*fired) return;
        *fired = true;
        if (BallAnimation* a = self.Get()) a->PlayIdle();
    });
}

// Plays one random extra and starts itself again when that completes, so extras follow one another
// until track 1 is taken over. Without an engine the first name is used.
void BallAnimation::PlayMix() {
    SkeletonAnimation* s = skeleton.Get();
    if (!s || mix.empty()) return;
    Engine* engine = Engine::Current();
    int i = engine ? engine->random().Range(0, static_cast<int>(mix.size())) : 0;
    auto entry = s->SetAnimation(1, mix[static_cast<size_t>(i)], false);
    // A name missing from the data gives no playback; chaining on it would spin in one frame.
    if (!entry || entry->IsEmpty()) return;
    WeakRef<BallAnimation> self(this);
    auto fired = std::make_shared<bool>(false);
    entry->onComplete.Add([self, fired](TrackEntry&) {
        if (*fired) return;
        *fired = true;
        if (BallAnimation* a = self.Get()) a->PlayMix();
    });
}

}  // namespace rb::game
