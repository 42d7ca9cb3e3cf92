#pragma once
// One playback of an animation on a track. Callbacks added here fire for this playback only;
// the AnimationState holds listeners that hear every playback.
#include <memory>
#include <string>

#include "engine/anim/SkeletonData.h"
#include "engine/core/Event.h"

namespace rb {

struct AnimationEvent {
    const EventData* data = nullptr;
    float time = 0;           // s into the animation where the event is keyed
    const std::string& Name() const { return data->name; }
};

class TrackEntry {
public:
    int TrackIndex() const { return trackIndex_; }
    // Nothing for the empty animation.
    const Animation* GetAnimation() const { return animation_; }
    std::string AnimationName() const { return animation_ ? animation_->name : std::string(); }
    bool IsEmpty() const { return animation_ == nullptr; }
    bool Loop() const { return loop_; }
    float Duration() const { return animation_ ? animation_->duration : 0.0f; }
    // s since this playback started (grows past the duration).
    float TrackTime() const { return trackTime_; }
    // Where in the animation the pose is taken from: wraps for a loop, holds the end otherwise.
    float AnimationTime() const;
    bool IsComplete() const { return completeCount_ > 0; }
    float MixDuration() const { return mixDuration_; }

    float timeScale = 1;      // this playback's own speed, times the state's

    // Started: the entry became current on its track. Complete: the animation reached its end
    // (for a loop, once per cycle). End: the entry left its track (replaced, cleared, mixed out).
    EventList<TrackEntry&> onStart;
    EventList<TrackEntry&> onComplete;
    EventList<TrackEntry&> onEnd;
    EventList<TrackEntry&, const AnimationEvent&> onEvent;

private:
    friend class AnimationState;
    const Animation* animation_ = nullptr;
    int trackIndex_ = 0;
    bool loop_ = false;
    float trackTime_ = 0;
    float queueAt_ = 0;       // s of the previous entry's track time at which this one starts
    float mixDuration_ = 0;   // s
    float mixTime_ = 0;       // s
    int completeCount_ = 0;
    bool started_ = false;
    bool ended_ = false;
    std::shared_ptr<TrackEntry> next_;
    std::shared_ptr<TrackEntry> mixingFrom_;
};

}  // namespace rb
