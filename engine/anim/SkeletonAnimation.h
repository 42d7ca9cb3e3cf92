#pragma once
// A skeleton in the scene: owns one Skeleton and its AnimationState, advances them every frame
// and offers the pictures to draw. Without data (a missing or malformed file) every call is
// a quiet no-op, so the game goes on without the asset.
#include <memory>
#include <string>
#include <utility>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationState.h"
#include "engine/anim/Skeleton.h"
#include "engine/core/Component.h"

namespace rb {

class SkeletonAnimation : public Component {
public:
    SkeletonAnimation() = default;
    // Fields are read at Awake, which AddComponent runs at once: pass them here to have them in time.
    explicit SkeletonAnimation(std::string skeleton, std::string initialSkin = {})
        : skeletonName(std::move(skeleton)), initialSkinName(std::move(initialSkin)) {}

    std::string skeletonName;     // file in content/skeletons, read at Awake when no data is set
    std::string initialSkinName;  // empty: the "default" skin
    bool initialFlipX = false;
    std::string startingAnimation;  // played on track 0 at Awake when not empty
    bool startingLoop = true;
    bool unscaledTime = false;    // interface views keep moving while the game is paused

    void Awake() override;
    void Update() override;

    // Loads content/skeletons/<name>.json (shared, cached) and rebuilds; false when it cannot.
    bool Load(std::string_view name);
    // Uses other data and rebuilds (a boss portrait switches bosses this way).
    void SetSkeletonData(std::shared_ptr<const SkeletonData> data);
    // A fresh skeleton from the data with initialSkinName and initialFlipX; tracks are cleared,
    // listeners on the state and the playback speed stay.
    void Rebuild();
    void SetInitialSkinAndRebuild(std::string_view skin);

    bool valid() const { return skeleton_ != nullptr; }
    Skeleton* skeleton() { return skeleton_.get(); }
    AnimationState* state() { return state_.get(); }
    const SkeletonData* data() const { return data_.get(); }
    const std::shared_ptr<const SkeletonData>& sharedData() const { return data_; }

    // Playback speed of this skeleton (0 freezes it where it stands).
    float TimeScale() const { return timeScale_; }
    void SetTimeScale(float scale);

    // Shorthands that tolerate a missing skeleton.
    std::shared_ptr<TrackEntry> SetAnimation(int track, std::string_view name, bool loop);
    std::shared_ptr<TrackEntry> AddAnimation(int track, std::string_view name, bool loop, float delay = 0);
    std::shared_ptr<TrackEntry> SetEmptyAnimation(int track, float mixDuration);
    void ClearTrack(int track);
    // Name of what track 0 (or another) plays now; empty for none or the empty animation.
    std::string CurrentAnimationName(int track = 0) const;
    // Back to the setup pose at once, tracks cleared.
    void ResetToSetupPose();

    // Advances by seconds (times the speed) and poses the skeleton; Update calls it with frame time.
    void Step(float seconds);
    // What to draw this frame, in draw order, in world space.
    std::vector<SkeletonQuad> Quads() const;

private:
    void Pose();
    std::shared_ptr<const SkeletonData> data_;
    std::unique_ptr<Skeleton> skeleton_;
    std::unique_ptr<AnimationState> state_;
    float timeScale_ = 1;
};

}  // namespace rb
