#pragma once
// Plays animations of one skeleton on numbered tracks. Higher tracks are applied over lower
// ones. Each track has a current entry, an optional queue of entries that follow it, and an
// entry it is mixing out of. Callbacks are delivered after the state has advanced, so a callback
// may set, queue or clear animations freely; what it sets starts advancing on the next Update.
#include <memory>
#include <string_view>
#include <vector>

#include "engine/anim/TrackEntry.h"

namespace rb {

class Skeleton;

class AnimationState {
public:
    explicit AnimationState(std::shared_ptr<const SkeletonData> data);

    float timeScale = 1;      // 0 freezes every track where it stands; 1 plays on from there
    float defaultMix = 0;     // s of cross-fade when one animation replaces another

    // Replaces what the track plays. Returns nothing (and changes nothing) for an unknown name.
    std::shared_ptr<TrackEntry> SetAnimation(int track, std::string_view name, bool loop);
    // Queues after the last entry of the track. delay > 0: s after that entry starts;
    // delay <= 0: when it completes (its current cycle, for a loop), plus delay.
    std::shared_ptr<TrackEntry> AddAnimation(int track, std::string_view name, bool loop, float delay = 0);
    // Fades the track out to the pose below it (or the setup pose) over mixDuration s.
    std::shared_ptr<TrackEntry> SetEmptyAnimation(int track, float mixDuration);
    std::shared_ptr<TrackEntry> AddEmptyAnimation(int track, float mixDuration, float delay = 0);
    // Stops the track at once: its entries end, and nothing of it is applied any more.
    void ClearTrack(int track);
    void ClearTracks();

    std::shared_ptr<TrackEntry> GetCurrent(int track) const;
    int TrackCount() const { return static_cast<int>(tracks_.size()); }

    // Advances every track by deltaSeconds times the speeds, then delivers callbacks.
    void Update(float deltaSeconds);
    // Poses the skeleton: every track in order, over what is already there.
    void Apply(Skeleton& skeleton) const;

    // Listeners for every playback on every track (after the entry's own).
    EventList<TrackEntry&> onStart;
    EventList<TrackEntry&> onComplete;
    EventList<TrackEntry&> onEnd;
    EventList<TrackEntry&, const AnimationEvent&> onEvent;

    const SkeletonData& data() const { return *data_; }

private:
    enum class Note { Start, Complete, End, Event };
    struct Pending {
        Note note;
        std::shared_ptr<TrackEntry> entry;
        AnimationEvent event;
    };

    std::shared_ptr<TrackEntry> NewEntry(int track, const Animation* animation, bool loop, float mix);
    std::shared_ptr<TrackEntry> Set(int track, const Animation* animation, bool loop, float mix);
    std::shared_ptr<TrackEntry> Add(int track, const Animation* animation, bool loop, float delay, float mix);
    const Animation* Lookup(std::string_view name) const;
    void EnsureTrack(int track);
    void Advance(const std::shared_ptr<TrackEntry>& entry, float seconds);
    void QueueEvents(const std::shared_ptr<TrackEntry>& entry, float from, float to, bool includeStart);
    void EndEntry(const std::shared_ptr<TrackEntry>& entry);
    void Notify(Note note, const std::shared_ptr<TrackEntry>& entry, AnimationEvent event = {});
    void Drain();

    std::shared_ptr<const SkeletonData> data_;
    std::vector<std::shared_ptr<TrackEntry>> tracks_;
    std::vector<Pending> pending_;
    bool busy_ = false;       // inside Update or Drain: callbacks wait for the drain
};

}  // namespace rb
