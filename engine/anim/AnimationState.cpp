/*
 * Plays animations on numbered tracks and poses a skeleton from them. Set replaces what a track
 * plays, Add chains entries behind it through next_, and Update moves the clocks, promotes queued
 * entries and finishes cross-fades. Apply then writes the pose without touching the playback
 * state, blending over whatever the skeleton already holds, lower tracks first. Starts, ends,
 * completions and events are collected in pending_ and delivered by Drain, so callbacks run only
 * after the tracks are consistent. While busy_ is set, Set and ClearTrack leave their notes to the
 * drain that is running or about to run.
 */
#include "engine/anim/AnimationState.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/anim/Skeleton.h"
#include "engine/core/Log.h"

namespace rb {

namespace {

// Valid tracks are 0 to 15. The cap also bounds how far EnsureTrack can grow the vector for a
// large index.
constexpr int kMaxTracks = 16;
// A frame longer than this many cycles of a short loop only reports this many completions.
constexpr int kMaxCyclesPerUpdate = 64;

// Bends linear progress between two keys. Stepped stays at 0, which holds the earlier key until
// the next is reached; Smooth starts and lands gently, turning 0.25 into 0.15625.
float Ease(CurveType curve, float p) {
    switch (curve) {
        case CurveType::Stepped: return 0.0f;
        case CurveType::Smooth: return p * p * (3.0f - 2.0f * p);
        case CurveType::Linear: break;
    }
    return p;
}

// Index of the last key at or before time, and how far towards the next key time lies (0..1).
// Returns false before the first key.
bool Locate(const std::vector<Keyframe>& keys, float time, size_t& index, float& progress) {
    if (keys.empty() || time < keys.front().time) return false;
    // Keys must be sorted by time. The search finds the first key strictly later than time, and
    // the check above guarantees one before it, so the subtraction cannot underflow. With keys at
    // 0, 0.5 and 1, time 0.75 gives index 1 and linear progress 0.5.
    auto it = std::upper_bound(keys.begin(), keys.end(), time,
                               [](float t, const Keyframe& k) { return t < k.time; });
    index = static_cast<size_t>(it - keys.begin()) - 1;
    progress = 0;
    if (index + 1 < keys.size()) {
        float span = keys[index + 1].time - keys[index].time;
        progress = span > 0 ? Ease(keys[index].curve, (time - keys[index].time) / span) : 0.0f;
    }
    return true;
}

// Past the last key there is nothing to blend towards, so its value is held.
float SampleA(const std::vector<Keyframe>& keys, size_t i, float p) {
    return i + 1 < keys.size() ? keys[i].a + (keys[i + 1].a - keys[i].a) * p : keys[i].a;
}
float SampleB(const std::vector<Keyframe>& keys, size_t i, float p) {
    return i + 1 < keys.size() ? keys[i].b + (keys[i + 1].b - keys[i].b) * p : keys[i].b;
}

// Poses the skeleton from one animation at one time. alphaFor(timeline) says how strongly.
template <class AlphaFor>
void ApplyAnimation(const Animation& anim, float time, Skeleton& skeleton, AlphaFor alphaFor) {
    const SkeletonData& data = skeleton.data();
    for (const Timeline& tl : anim.timelines) {
        float alpha = alphaFor(tl);
        if (alpha <= 0) continue;
        size_t i = 0;
        float p = 0;
        // Before a timeline's first key its target is left as it was, not reset to the setup pose.
        if (!Locate(tl.keys, time, i, p)) continue;
        const auto target = static_cast<size_t>(tl.target);
        switch (tl.type) {
            case TimelineType::Rotate: {
                Bone& b = skeleton.bones()[target];
                // Rotation and translation keys are offsets from the setup pose. The bone then
                // moves the alpha share of the way from its present value: at 10 with goal 50 and
                // alpha 0.25 it lands on 20.
                float goal = data.bones[target].rotation + SampleA(tl.keys, i, p);
                b.rotation += (goal - b.rotation) * alpha;
                break;
            }
            case TimelineType::Translate: {
                Bone& b = skeleton.bones()[target];
                float gx = data.bones[target].x + SampleA(tl.keys, i, p);
                float gy = data.bones[target].y + SampleB(tl.keys, i, p);
                b.x += (gx - b.x) * alpha;
                b.y += (gy - b.y) * alpha;
                break;
            }
            case TimelineType::Scale: {
                Bone& b = skeleton.bones()[target];
                // Scale keys multiply the setup scale, so a key of 1 keeps it.
                float gx = data.bones[target].scaleX * SampleA(tl.keys, i, p);
                float gy = data.bones[target].scaleY * SampleB(tl.keys, i, p);
                b.scaleX += (gx - b.scaleX) * alpha;
                b.scaleY += (gy - b.scaleY) * alpha;
                break;
            }
            case TimelineType::SlotColor: {
                Slot& s = skeleton.slots()[target];
                // Unlike bone keys, colour keys are absolute and ignore the setup colour.
                Color goal = i + 1 < tl.keys.size() ? Color::Lerp(tl.keys[i].color, tl.keys[i + 1].color, p)
                                                    : tl.keys[i].color;
                s.color = Color::Lerp(s.color, goal, alpha);
                break;
            }
            case TimelineType::Attachment: {
                // A picture cannot be half shown: it switches once the animation has most say.
                if (alpha < 0.5f) break;
                skeleton.slots()[target].attachment = skeleton.GetAttachment(tl.target, tl.keys[i].name);
                break;
            }
        }
    }
}

}  // namespace

// The track clock is never wrapped, so it is folded here: at 2.5 s a 1 s animation shows 0.5 if
// looping and holds its end at 1 if not. Zero length returns early, which keeps fmod from dividing
// by zero.
float TrackEntry::AnimationTime() const {
    float d = Duration();
    if (d <= 0) return 0;
    if (loop_) return std::fmod(trackTime_, d);
    return std::min(trackTime_, d);
}

AnimationState::AnimationState(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {}

const Animation* AnimationState::Lookup(std::string_view name) const {
    const Animation* a = data_->FindAnimation(name);
    if (!a) Log::Warn("Skeleton \"" + data_->name + "\": no animation \"" + std::string(name) + "\"");
    return a;
}

void AnimationState::EnsureTrack(int track) {
    if (static_cast<int>(tracks_.size()) <= track) tracks_.resize(static_cast<size_t>(track) + 1);
}

std::shared_ptr<TrackEntry> AnimationState::NewEntry(int track, const Animation* animation, bool loop, float mix) {
    auto e = std::make_shared<TrackEntry>();
    e->trackIndex_ = track;
    e->animation_ = animation;
    e->loop_ = loop;
    e->mixDuration_ = std::max(0.0f, mix);
    return e;
}

// Switches the track at once; a null animation is the empty one. Outside a callback, the Start
// note is delivered before this returns, so a handler put on the returned entry does not hear it.
std::shared_ptr<TrackEntry> AnimationState::Set(int track, const Animation* animation, bool loop, float mix) {
    if (track < 0 || track >= kMaxTracks) {
        Log::Warn("AnimationState: track " + std::to_string(track) + " is out of range");
        return nullptr;
    }
    EnsureTrack(track);
    auto entry = NewEntry(track, animation, loop, mix);
    auto& slot = tracks_[static_cast<size_t>(track)];
    if (auto old = slot) {
        old->next_.reset();  // what was queued behind it will not play
        // Only one level of cross-fade is kept: a switch in mid-fade ends the oldest entry and
        // fades from the newer one alone.
        if (auto older = std::exchange(old->mixingFrom_, nullptr)) EndEntry(older);
        if (entry->mixDuration_ > 0 && old->started_) entry->mixingFrom_ = old;
        else EndEntry(old);
    }
    slot = entry;
    entry->started_ = true;
    Notify(Note::Start, entry);
    if (!busy_) Drain();
    return entry;
}

std::shared_ptr<TrackEntry> AnimationState::Add(int track, const Animation* animation, bool loop, float delay,
                                                float mix) {
    if (track < 0 || track >= kMaxTracks) {
        Log::Warn("AnimationState: track " + std::to_string(track) + " is out of range");
        return nullptr;
    }
    EnsureTrack(track);
    auto last = tracks_[static_cast<size_t>(track)];
    // With nothing to wait for, the entry starts immediately and the delay is ignored.
    if (!last) return Set(track, animation, loop, mix);
    while (last->next_) last = last->next_;
    auto entry = NewEntry(track, animation, loop, mix);
    if (delay > 0) {
        // queueAt_ is a time on the previous entry's own clock. A positive delay counts from that
        // entry's start; zero or less counts from its end.
        entry->queueAt_ = delay;
    } else {
        float d = last->Duration();
        float end = d;
        // A loop ends with the cycle under way; one that has not begun ends after one cycle.
        if (last->loop_ && d > 0) end = d * std::max(1.0f, std::ceil(last->trackTime_ / d));
        // For a 2 s loop at 3 s, the cycle under way ends at 4, so a delay of -0.5 starts the next
        // entry at 3.5.
        entry->queueAt_ = std::max(0.0f, end + delay);
    }
    last->next_ = entry;
    return entry;
}

std::shared_ptr<TrackEntry> AnimationState::SetAnimation(int track, std::string_view name, bool loop) {
    const Animation* a = Lookup(name);
    // An unknown name must stop here, because Set would take the null as the empty animation and
    // replace what is playing.
    return a ? Set(track, a, loop, defaultMix) : nullptr;
}

std::shared_ptr<TrackEntry> AnimationState::AddAnimation(int track, std::string_view name, bool loop, float delay) {
    const Animation* a = Lookup(name);
    return a ? Add(track, a, loop, delay, defaultMix) : nullptr;
}

std::shared_ptr<TrackEntry> AnimationState::SetEmptyAnimation(int track, float mixDuration) {
    return Set(track, nullptr, false, mixDuration);
}

std::shared_ptr<TrackEntry> AnimationState::AddEmptyAnimation(int track, float mixDuration, float delay) {
    return Add(track, nullptr, false, delay, mixDuration);
}

void AnimationState::ClearTrack(int track) {
    if (track < 0 || track >= static_cast<int>(tracks_.size())) return;
    // The slot is emptied before any callback runs, so a callback sees a cleared track and may set
    // a new animation on it. Queued entries never started, so they are dropped without a note.
    auto entry = std::exchange(tracks_[static_cast<size_t>(track)], nullptr);
    if (!entry) return;
    entry->next_.reset();
    if (auto from = std::exchange(entry->mixingFrom_, nullptr)) EndEntry(from);
    EndEntry(entry);
    if (!busy_) Drain();
}

void AnimationState::ClearTracks() {
    for (int i = 0; i < static_cast<int>(tracks_.size()); ++i) ClearTrack(i);
}

std::shared_ptr<TrackEntry> AnimationState::GetCurrent(int track) const {
    if (track < 0 || track >= static_cast<int>(tracks_.size())) return nullptr;
    return tracks_[static_cast<size_t>(track)];
}

void AnimationState::EndEntry(const std::shared_ptr<TrackEntry>& entry) {
    // Keeps End to one note per entry, whichever path retires it.
    if (entry->ended_) return;
    entry->ended_ = true;
    Notify(Note::End, entry);
}

void AnimationState::Notify(Note note, const std::shared_ptr<TrackEntry>& entry, AnimationEvent event) {
    // The note shares ownership of the entry, which may have left its track by the time the note
    // is delivered.
    pending_.push_back({note, entry, event});
}

void AnimationState::QueueEvents(const std::shared_ptr<TrackEntry>& entry, float from, float to,
                                 bool includeStart) {
    for (const EventKey& k : entry->animation_->events) {
        // The window excludes from and includes to, so back-to-back steps neither repeat nor miss
        // a key. includeStart admits a key exactly at from, such as one at time 0 on the first
        // step.
        bool after = k.time > from || (includeStart && k.time == from);
        if (after && k.time <= to)
            Notify(Note::Event, entry, AnimationEvent{&data_->events[static_cast<size_t>(k.event)], k.time});
    }
}

void AnimationState::Advance(const std::shared_ptr<TrackEntry>& e, float seconds) {
    if (!(seconds > 0)) return;  // frozen, or a bad step (negative, NaN): nothing moves or fires
    float last = e->trackTime_;
    bool firstAdvance = last == 0 && e->completeCount_ == 0;
    e->trackTime_ += seconds;
    float d = e->Duration();
    if (d <= 0) {
        // Nothing to play through: it is complete as soon as it has run once.
        if (e->completeCount_ == 0) {
            if (e->animation_) QueueEvents(e, 0, 0, true);
            ++e->completeCount_;
            Notify(Note::Complete, e);
        }
        return;
    }
    if (!e->loop_) {
        // The clock runs on after completion because queued entries are compared with it, but
        // events and Complete are not sent again.
        if (e->completeCount_ > 0) return;
        QueueEvents(e, last, std::min(e->trackTime_, d), firstAdvance);
        if (e->trackTime_ >= d) {
            ++e->completeCount_;
            Notify(Note::Complete, e);
        }
        return;
    }
    // Splits the step at cycle borders. With a 1 s loop going from 0.8 to 2.3, the windows are 0.8
    // to 1, 0 to 1 and 0 to 0.3, with a Complete after each of the first two.
    auto lastCycle = static_cast<long long>(std::floor(last / d));
    auto nowCycle = static_cast<long long>(std::floor(e->trackTime_ / d));
    if (nowCycle - lastCycle > kMaxCyclesPerUpdate) lastCycle = nowCycle - kMaxCyclesPerUpdate;
    for (long long c = lastCycle; c <= nowCycle; ++c) {
        // If the cap moved lastCycle forward, lo comes out negative, so that cycle is reported
        // whole, including a key at time 0.
        float lo = c == lastCycle ? last - static_cast<float>(c) * d : 0.0f;
        float hi = c == nowCycle ? e->trackTime_ - static_cast<float>(c) * d : d;
        bool startOfCycle = c > lastCycle || firstAdvance;
        QueueEvents(e, lo, hi, startOfCycle);
        if (c < nowCycle) {
            ++e->completeCount_;
            Notify(Note::Complete, e);
        }
    }
}

void AnimationState::Update(float deltaSeconds) {
    busy_ = true;
    float dt = deltaSeconds * timeScale;
    if (!std::isfinite(dt) || dt < 0) dt = 0;
    for (size_t t = 0; t < tracks_.size(); ++t) {
        auto cur = tracks_[t];
        if (!cur) continue;
        float step = dt * cur->timeScale;
        if (!std::isfinite(step) || step < 0) step = 0;
        if (auto from = cur->mixingFrom_) {
            cur->mixTime_ += step;
            // The outgoing entry's clock is moved directly and not through Advance, so it keeps
            // animating during the fade but sends no events or completions.
            from->trackTime_ += std::max(0.0f, step * from->timeScale);
            if (cur->mixTime_ >= cur->mixDuration_) {
                cur->mixingFrom_.reset();
                EndEntry(from);
            }
        }
        Advance(cur, step);
        // Queued entries take over once the current one reaches their start, keeping the overshoot.
        while (cur->next_ && cur->trackTime_ >= cur->next_->queueAt_) {
            auto next = std::exchange(cur->next_, nullptr);
            // One long step can pass several queued entries. If the next was due at 2 and the
            // clock reads 2.3, it begins 0.3 s in, and its fade does too.
            float overshoot = cur->trackTime_ - next->queueAt_;
            if (auto older = std::exchange(cur->mixingFrom_, nullptr)) EndEntry(older);
            if (next->mixDuration_ > 0) next->mixingFrom_ = cur;
            else EndEntry(cur);
            tracks_[t] = next;
            next->started_ = true;
            Notify(Note::Start, next);
            next->mixTime_ = overshoot;
            Advance(next, overshoot);
            cur = next;
        }
    }
    // Delivered after the loop over the tracks, so callbacks cannot change tracks_ while it is
    // being walked.
    Drain();
}

void AnimationState::Drain() {
    busy_ = true;
    // Callbacks may queue more notes (an end for an entry they replace); those run in this drain.
    for (size_t i = 0; i < pending_.size(); ++i) {
        // Copied, and indexed rather than iterated, because a callback that adds notes can
        // reallocate the vector. An entry's own handler runs before the state-wide one.
        Pending p = pending_[i];
        TrackEntry& e = *p.entry;
        switch (p.note) {
            case Note::Start: e.onStart(e); onStart(e); break;
            case Note::Complete: e.onComplete(e); onComplete(e); break;
            case Note::End: e.onEnd(e); onEnd(e); break;
            case Note::Event: e.onEvent(e, p.event); onEvent(e, p.event); break;
        }
    }
    pending_.clear();
    busy_ = false;
}

void AnimationState::Apply(Skeleton& skeleton) const {
    for (const auto& cur : tracks_) {
        if (!cur) continue;
        const auto& from = cur->mixingFrom_;
        if (from && cur->mixDuration_ > 0 && from->animation_) {
            float t = Mathf::Clamp01(cur->mixTime_ / cur->mixDuration_);
            const Animation* to = cur->animation_;
            // What the new animation also keys is cross-faded by it; the rest fades to the pose below.
            ApplyAnimation(*from->animation_, from->AnimationTime(), skeleton, [&](const Timeline& tl) {
                // Fading both sides of a shared target would let the pose below show through.
                // Instead the old value goes in fully and the new one is blended over it: from 40
                // to 80 at t 0.25 gives 50. A target only the old animation keys, at 40 over a
                // pose of 0, gives 30.
                return to && to->HasTimeline(tl.type, tl.target) ? 1.0f : 1.0f - t;
            });
            if (to) ApplyAnimation(*to, cur->AnimationTime(), skeleton, [t](const Timeline&) { return t; });
        } else if (cur->animation_) {
            ApplyAnimation(*cur->animation_, cur->AnimationTime(), skeleton, [](const Timeline&) { return 1.0f; });
        }
    }
}

}  // namespace rb
