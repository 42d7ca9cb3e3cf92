/*
 * Runs a skeleton and its animation state as a pair built from the same data and dropped together.
 * Rebuild creates both; after that, setting, clearing or advancing tracks ends in Pose, which
 * works out the whole pose from scratch. Track calls made while there is no state do nothing and
 * return an empty result.
 */
#include "engine/anim/SkeletonAnimation.h"

#include "engine/anim/SkeletonLibrary.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace rb {

void SkeletonAnimation::Awake() {
    if (!data_ && !skeletonName.empty()) data_ = SkeletonLibrary::Default().Get(skeletonName);
    // A skeleton already built by Load or SetSkeletonData is kept.
    if (!skeleton_) Rebuild();
    if (valid() && !startingAnimation.empty()) SetAnimation(0, startingAnimation, startingLoop);
}

void SkeletonAnimation::Update() { Step(unscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime()); }

bool SkeletonAnimation::Load(std::string_view name) {
    skeletonName = std::string(name);
    SetSkeletonData(SkeletonLibrary::Default().Get(name));
    return valid();
}

void SkeletonAnimation::SetSkeletonData(std::shared_ptr<const SkeletonData> data) {
    data_ = std::move(data);
    Rebuild();
}

void SkeletonAnimation::Rebuild() {
    if (!data_) {
        // The listeners go with the state, so a later Rebuild with data starts without them.
        skeleton_.reset();
        state_.reset();
        return;
    }
    auto next = std::make_unique<AnimationState>(data_);
    if (state_) {
        state_->ClearTracks();
        // The listener lists live in the state, so they are copied over before it is replaced.
        next->onStart = state_->onStart;
        next->onComplete = state_->onComplete;
        next->onEnd = state_->onEnd;
        next->onEvent = state_->onEvent;
        next->defaultMix = state_->defaultMix;
    }
    next->timeScale = timeScale_;
    state_ = std::move(next);
    skeleton_ = std::make_unique<Skeleton>(data_);
    // The skin is picked before the setup pose so that the slots resolve their attachments through
    // it.
    if (!initialSkinName.empty()) skeleton_->SetSkin(initialSkinName);
    skeleton_->flipX = initialFlipX;
    skeleton_->SetToSetupPose();
    skeleton_->UpdateWorldTransform();
}

void SkeletonAnimation::SetInitialSkinAndRebuild(std::string_view skin) {
    initialSkinName = std::string(skin);
    Rebuild();
}

void SkeletonAnimation::SetTimeScale(float scale) {
    // Stored here as well, since a state may not exist yet and Rebuild hands the value to the new
    // one.
    timeScale_ = scale;
    if (state_) state_->timeScale = scale;
}

std::shared_ptr<TrackEntry> SkeletonAnimation::SetAnimation(int track, std::string_view name, bool loop) {
    if (!state_) return nullptr;
    auto e = state_->SetAnimation(track, name, loop);
    // Shows the change at once instead of at the next Step.
    Pose();
    return e;
}

std::shared_ptr<TrackEntry> SkeletonAnimation::AddAnimation(int track, std::string_view name, bool loop, float delay) {
    return state_ ? state_->AddAnimation(track, name, loop, delay) : nullptr;
}

std::shared_ptr<TrackEntry> SkeletonAnimation::SetEmptyAnimation(int track, float mixDuration) {
    if (!state_) return nullptr;
    auto e = state_->SetEmptyAnimation(track, mixDuration);
    Pose();
    return e;
}

void SkeletonAnimation::ClearTrack(int track) {
    if (!state_) return;
    state_->ClearTrack(track);
    Pose();
}

std::string SkeletonAnimation::CurrentAnimationName(int track) const {
    if (!state_) return {};
    auto e = state_->GetCurrent(track);
    return e ? e->AnimationName() : std::string();
}

void SkeletonAnimation::ResetToSetupPose() {
    if (!state_) return;
    state_->ClearTracks();
    Pose();
}

void SkeletonAnimation::Step(float seconds) {
    if (!state_) return;
    state_->Update(seconds);
    Pose();
}

void SkeletonAnimation::Pose() {
    // The state may have been rebuilt or cleared by a callback; pose what is there now.
    if (!state_ || !skeleton_) return;
    // Apply works over what is already there, so without this reset the values of ended tracks
    // would stay. Changes made directly to bones or slots are lost here too.
    skeleton_->SetToSetupPose();
    state_->Apply(*skeleton_);
    skeleton_->UpdateWorldTransform();
}

std::vector<SkeletonQuad> SkeletonAnimation::Quads() const {
    if (!skeleton_) return {};
    // Without a game object the quads stay in skeleton space.
    return skeleton_->Quads(gameObject() ? transform().WorldMatrix() : Affine2{});
}

}  // namespace rb
