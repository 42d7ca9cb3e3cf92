/*
 * Drives track 0 of the ball's skeleton, chaining random clips by letting the completion of each
 * one start the next pick, until another call takes the track over.
 */
#include "game/menu/BallMenuController.h"

#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/TrackEntry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"

namespace rb::game {

void BallMenuController::Awake() {
    if (!ball) ball = GetComponent<SkeletonAnimation>();
}

SkeletonAnimation* BallMenuController::View() {
    if (!ball) ball = GetComponent<SkeletonAnimation>();
    return ball.Get();
}

void BallMenuController::ApplySkin(const std::string& skin) {
    ++_chain;  // a rebuild clears the tracks: whatever played has gone
    if (SkeletonAnimation* view = View()) view->SetInitialSkinAndRebuild(skin);
}

void BallMenuController::PlayRandomMix() {
    SkeletonAnimation* view = View();
    // Counted up before the checks, so even a call that cannot play ends the earlier chain.
    const uint32_t chain = ++_chain;
    if (!view || mix.empty()) return;
    // The upper bound is exclusive: seven names give an index from 0 to 6, and the empty check
    // above keeps the range from being empty.
    const std::string& name = mix[static_cast<size_t>(Random::Range(0, static_cast<int>(mix.size())))];
    auto entry = view->SetAnimation(0, name, false);
    if (!entry) return;
    WeakRef<BallMenuController> self(this);
    entry->onComplete.Add([self, chain](TrackEntry&) {
        if (BallMenuController* c = self.Get(); c && c->_chain == chain) c->PlayRandomMix();
    });
}

void BallMenuController::PlayLose() {
    ++_chain;
    if (SkeletonAnimation* view = View()) view->SetAnimation(0, loseAnim, true);
}

}  // namespace rb::game
