/*
 * Keeps the tweens of one engine in an array of reusable slots and advances them once per frame.
 * Update hands each top-level tween its new time through Goto, which starts it when the delay has
 * passed, turns time into a loop and a progress, and writes a value; for a sequence it goes
 * through SequenceGoto and SequenceApply, which drive the members through Goto in turn. Callbacks
 * may add or end tweens midway, so code that runs them keeps an index and a generation and checks
 * IsLive afterwards. Released cold data waits in the graveyard until the outermost DepthGuard
 * closes.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/tween/EaseCurve.h"
#include "engine/tween/TweenSlot.h"

namespace rb {
namespace {

// Handles name their manager by serial so that a handle that outlives its engine reads as
// empty instead of pointing at freed memory.
std::vector<TweenManager*>& Serials() {
    // Entries are set to null but not removed, so a serial is not handed to a second manager.
    static std::vector<TweenManager*> managers;
    return managers;
}

std::unordered_map<const Engine*, TweenManager*>& ByEngine() {
    static std::unordered_map<const Engine*, TweenManager*> map;
    return map;
}

// Stable per-point noise for shakes: the same seed and point give the same direction, so a
// shake can be evaluated at any time without keeping a path.
float Noise01(uint32_t seed, uint32_t point) {
    uint64_t z = (static_cast<uint64_t>(seed) << 32 | point) + 0x9e3779b97f4a7c15ULL;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    z ^= z >> 31;
    // Keeps the top 24 bits, which a float holds exactly, and divides by 2^24, giving a value from
    // 0 up to but not including 1.
    return static_cast<float>(z >> 40) * (1.0f / 16777216.0f);
}

// Offset of a punch at eased progress e: a sine of vibrato * duration oscillations whose
// amplitude falls linearly to 0, so it starts and ends at rest.
float PunchWave(const TweenExtra& x, float duration, float e) {
    // At least half an oscillation, so a very short punch still swings out and back once. Vibrato
    // 10 over 0.01 s would give 0.1 cycles and is raised to 0.5.
    const float cycles = std::max(0.5f, x.vibrato * duration);
    float s = std::sin(2.0f * kPi * cycles * e);
    // Elasticity scales only the swing to the negative side; at 0 the punch stays on one side of
    // its rest value.
    if (s < 0) s *= x.elasticity;
    return (1.0f - e) * s;
}

// A shake is a chain of points, each turned about 180 degrees from the last (give or take
// the randomness), joined by straight lines; the first and the last point are the rest.
void ShakeOffset(const TweenExtra& x, float duration, float e, float* out) {
    // Two points at least, because the first and last are at rest and one displaced point must lie
    // between them. Vibrato 10 over 0.5 s gives 5.
    const int points = std::max(2, static_cast<int>(std::lround(x.vibrato * duration)));
    // Only a shake with both x and y strength gets a random base direction. Otherwise the base
    // angle is 0 and the cosine flips between about 1 and -1 from point to point, which uses the
    // full strength along the axis.
    const bool planar = x.strength[0] != 0 && x.strength[1] != 0;
    const float baseDeg = planar ? Noise01(x.seed, 0) * 360.0f : 0.0f;
    auto pointOffset = [&](int k, float* o) {
        if (k <= 0 || k >= points) { o[0] = o[1] = o[2] = 0; return; }
        const float dev = (Noise01(x.seed, static_cast<uint32_t>(k)) * 2.0f - 1.0f) * x.randomness;
        const float rad = (baseDeg + 180.0f * static_cast<float>(k) + dev) * kDeg2Rad;
        // The amplitude shrinks linearly with the point number: with 5 points, point 1 keeps 0.8
        // of the strength and point 4 keeps 0.2.
        const float fade = x.fadeOut ? 1.0f - static_cast<float>(k) / static_cast<float>(points) : 1.0f;
        const float c = std::cos(rad) * fade;
        const float s = planar ? std::sin(rad) * fade : c;
        o[0] = x.strength[0] * c;
        o[1] = x.strength[1] * s;
        o[2] = x.strength[2] * c;
    };
    const float pos = Mathf::Clamp01(e) * static_cast<float>(points);
    // At e = 1 the position equals the number of points, so the segment is held at the last one
    // and f becomes 1, which lands exactly on the rest point.
    const int seg = std::min(points - 1, static_cast<int>(pos));
    const float f = pos - static_cast<float>(seg);
    float a[3], b[3];
    pointOffset(seg, a);
    pointOffset(seg + 1, b);
    for (int d = 0; d < 3; ++d) out[d] = a[d] + (b[d] - a[d]) * f;
}

bool IsRotation(TweenProperty p) { return p == TweenProperty::EulerAngles || p == TweenProperty::LocalEulerAngles; }

Vector3 Merge(Vector3 current, const TweenSlot& s, const float* v) {
    // A negative axis means the whole vector. A single-axis tween carries its one number in v[0]
    // whichever axis it drives, and the other two components keep their current values.
    if (s.axis < 0) return {v[0], v[1], v[2]};
    if (s.axis == 0) current.x = v[0];
    else if (s.axis == 1) current.y = v[0];
    else current.z = v[0];
    return current;
}

void Pick(Vector3 value, const TweenSlot& s, float* out) {
    if (s.axis < 0) { out[0] = value.x; out[1] = value.y; out[2] = value.z; return; }
    out[0] = s.axis == 0 ? value.x : (s.axis == 1 ? value.y : value.z);
}

// Keeps callbacks that end tweens from freeing cold data still in use further up the stack.
struct DepthGuard {
    int& depth;
    std::vector<std::unique_ptr<TweenExtra>>& graveyard;
    DepthGuard(int& d, std::vector<std::unique_ptr<TweenExtra>>& g) : depth(d), graveyard(g) { ++depth; }
    ~DepthGuard() {
        // Only the outermost guard frees the data, as any inner one may close while a caller
        // further up still reads it.
        if (--depth == 0) graveyard.clear();
    }
};

}  // namespace

TweenManager& TweenManager::Of(Engine& engine) {
    auto& map = ByEngine();
    if (auto it = map.find(&engine); it != map.end()) return *it->second;
    // The frame hook owns the manager, so it ends with the engine's hooks.
    auto owned = std::make_shared<TweenManager>(engine);
    TweenManager* raw = owned.get();
    engine.AddHook(FramePhase::AfterRoutines, [owned, &engine] {
        owned->Update(engine.time().deltaTime, engine.time().unscaledDeltaTime);
    });
    return *raw;
}

TweenManager* TweenManager::Current() {
    Engine* e = Engine::Current();
    return e ? &Of(*e) : nullptr;
}

TweenManager::TweenManager(Engine& engine) : engine_(&engine) {
    Serials().push_back(this);
    // The serial is the position plus one, which leaves 0 to mean no manager.
    serial_ = static_cast<uint32_t>(Serials().size());
    ByEngine()[&engine] = this;
    // Growth beyond the reserved size moves the slots, so a TweenSlot reference must not be used
    // again after a call that may add tweens.
    slots_.reserve(256);
}

TweenManager::~TweenManager() {
    // Nulled instead of erased, since erasing would shift the serials of the managers behind it.
    Serials()[serial_ - 1] = nullptr;
    auto& map = ByEngine();
    if (auto it = map.find(engine_); it != map.end() && it->second == this) map.erase(it);
}

TweenManager* TweenManager::FromSerial(uint32_t serial) {
    const auto& all = Serials();
    return serial > 0 && serial <= all.size() ? all[serial - 1] : nullptr;
}

bool TweenManager::IsLive(uint32_t index, uint32_t generation) const {
    return index < slots_.size() && slots_[index].alive && slots_[index].generation == generation;
}

TweenSlot* TweenManager::Get(const Tween& h) {
    return IsLive(h.index_, h.generation_) ? &slots_[h.index_] : nullptr;
}
const TweenSlot* TweenManager::Get(const Tween& h) const {
    return IsLive(h.index_, h.generation_) ? &slots_[h.index_] : nullptr;
}

Tween TweenManager::Add(TweenSlot&& slot) {
    uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
        // The slot's own generation survives the assignment. Release raised it, so handles to the
        // tween that lived here before do not match the new one.
        const uint32_t generation = slots_[index].generation;
        slots_[index] = std::move(slot);
        slots_[index].generation = generation;
    } else {
        index = static_cast<uint32_t>(slots_.size());
        slots_.push_back(std::move(slot));
        // Starts at 1 because a default handle carries generation 0 and must not match slot 0.
        slots_[index].generation = 1;
    }
    TweenSlot& s = slots_[index];
    s.alive = true;
    // Update skips a tween born in the running pass, so one made by a callback first moves in the
    // next pass, whichever slot it was given.
    s.bornPass = pass_;
    // Drawn once per tween, so each evaluation and each loop of the shake follows the same points.
    if (s.motion == TweenMotion::Shake) s.Extra().seed = engine_->random().NextUInt();
    ++alive_;
    return Tween(serial_, index, s.generation);
}

Sequence TweenManager::NewSequence() {
    TweenSlot slot;
    slot.isSequence = true;
    slot.ease = Ease::Linear;
    // Sequence code reads extra without a null check, so it is created up front.
    slot.Extra();
    Tween t = Add(std::move(slot));
    return Sequence(t.manager_, t.index_, t.generation_);
}

bool TweenManager::TargetAlive(const TweenSlot& s) const {
    // The order matters: gameObject is a plain pointer and is followed only once the token shows
    // that its object still exists. A tween without a token has no target to lose.
    if (!s.token) return true;
    if (!s.token->object) return false;
    return !s.gameObject || !s.gameObject->IsDestroyed();
}

double TweenManager::FullDuration(const TweenSlot& s) const {
    if (s.loops < 0) return std::numeric_limits<double>::infinity();
    // The delay counts once and not per loop: delay 0.5 and 3 loops of 2 s make 6.5 s.
    return static_cast<double>(s.delay) + static_cast<double>(s.duration) * s.loops;
}

void TweenManager::Read(const TweenSlot& s, float* out) const {
    const Transform* t = s.transform;
    switch (s.property) {
        case TweenProperty::Position: Pick(t->Position(), s, out); break;
        case TweenProperty::LocalPosition: Pick(t->LocalPosition(), s, out); break;
        case TweenProperty::EulerAngles: Pick(t->EulerAngles(), s, out); break;
        case TweenProperty::LocalEulerAngles: Pick(t->LocalEulerAngles(), s, out); break;
        case TweenProperty::LocalScale: Pick(t->LocalScale(), s, out); break;
        case TweenProperty::Custom:
            if (s.extra && s.extra->get) s.extra->get(out);
            break;
        case TweenProperty::None: break;
    }
}

void TweenManager::Write(TweenSlot& s, const float* v) {
    Transform* t = s.transform;
    switch (s.property) {
        // The current value is read only for a single-axis tween, which must preserve the other
        // components; a full vector overwrites all three.
        case TweenProperty::Position: t->SetPosition(Merge(s.axis < 0 ? Vector3{} : t->Position(), s, v)); break;
        case TweenProperty::LocalPosition:
            t->SetLocalPosition(Merge(s.axis < 0 ? Vector3{} : t->LocalPosition(), s, v));
            break;
        case TweenProperty::EulerAngles:
            t->SetEulerAngles(Merge(s.axis < 0 ? Vector3{} : t->EulerAngles(), s, v));
            break;
        case TweenProperty::LocalEulerAngles:
            t->SetLocalEulerAngles(Merge(s.axis < 0 ? Vector3{} : t->LocalEulerAngles(), s, v));
            break;
        case TweenProperty::LocalScale: t->SetLocalScale(Merge(s.axis < 0 ? Vector3{} : t->LocalScale(), s, v)); break;
        case TweenProperty::Custom:
            if (s.extra && s.extra->set) s.extra->set(v);
            break;
        case TweenProperty::None: break;
    }
}

// Records the start value and the change to the end value. It can run before the start, for
// Duration or a sequence layout, and runs again at the start, so the start value is the one found
// then.
void TweenManager::Capture(uint32_t index) {
    TweenSlot& s = slots_[index];
    // A target destroyed since the last update is never read; the tween ends at the next one.
    if (s.isSequence || s.property == TweenProperty::None || !TargetAlive(s)) return;
    Read(s, s.from);
    // Punch and shake move around the start value and come back to it, so they have no change to
    // work out.
    if (s.motion != TweenMotion::Normal) return;
    const bool shortest = !s.relative && s.rotateMode == RotateMode::Shortest && IsRotation(s.property);
    float sq = 0;
    for (int d = 0; d < s.dims; ++d) {
        float c = s.relative ? s.end[d] : s.end[d] - s.from[d];
        // Plain subtraction from 350 to 10 degrees gives -340, nearly a full turn back, so
        // DeltaAngle supplies the change instead.
        if (shortest) c = Mathf::DeltaAngle(s.from[d], s.end[d]);
        s.change[d] = c;
        sq += c * c;
    }
    // A change of (3, 4, 0) at speed 2 is a distance of 5 and takes 2.5 s. A speed of 0 or less
    // gives no length, and the tween ends as soon as it starts.
    if (s.speedBased && !s.durationLocked) s.duration = s.speed > 0 ? std::sqrt(sq) / s.speed : 0.0f;
}

bool TweenManager::Start(uint32_t index) {
    TweenSlot& s = slots_[index];
    // Set before onStart runs, so the callback already finds the settings that are fixed at the
    // start, and a sequence's list of entries, closed.
    s.started = true;
    const uint32_t generation = s.generation;
    if (s.isSequence) {
        // A nested sequence has already been laid out by the recursion from its top-level
        // sequence.
        if (s.parent == TweenSlot::kNone) ResolveSequence(index);
        // A time of -1 lies before every entry, so a callback at 0 counts as crossed on the first
        // step. A last loop of -1 says that there is no earlier loop to finish.
        slots_[index].extra->prevTime = -1;
        slots_[index].extra->lastLoop = -1;
    } else {
        Capture(index);
    }
    Fire(index, &TweenExtra::onStart);
    return IsLive(index, generation);
}

static float Eased(const TweenSlot& s, float progress) {
    return s.ease == Ease::Custom && s.extra && s.extra->curve ? s.extra->curve->Evaluate(progress)
                                                               : EvaluateEase(s.ease, progress);
}

void TweenManager::ApplyValue(TweenSlot& s, int loop, float progress) {
    if (s.property == TweenProperty::None || !TargetAlive(s)) return;
    const float e = Eased(s, progress);
    float v[4];
    switch (s.motion) {
        case TweenMotion::Normal: {
            // Each finished loop adds one whole change: from 0 with a change of 10, halfway
            // through loop 2 with linear ease gives 10 * 2.5 = 25.
            const float m = s.loopType == LoopType::Incremental ? e + static_cast<float>(loop) : e;
            for (int d = 0; d < s.dims; ++d) v[d] = s.from[d] + s.change[d] * m;
            break;
        }
        case TweenMotion::Punch: {
            const float w = PunchWave(*s.extra, s.duration, e);
            for (int d = 0; d < s.dims; ++d) v[d] = s.from[d] + s.extra->strength[d] * w;
            break;
        }
        case TweenMotion::Shake: {
            float o[3];
            ShakeOffset(*s.extra, s.duration, e, o);
            for (int d = 0; d < s.dims; ++d) v[d] = s.from[d] + o[d];
            break;
        }
    }
    Write(s, v);
}

// Puts the tween at an absolute time, delay included, forwards or backwards. Updates, completion,
// rewinding and sequences all use this one path. The tween may be gone when it returns.
void TweenManager::Goto(uint32_t index, double time) {
    TweenSlot* s = &slots_[index];
    const uint32_t generation = s->generation;
    s->elapsed = time;
    // Inside the delay an unstarted tween writes nothing, while one moved back here shows its
    // start value. Neither case runs onUpdate.
    if (time < s->delay) {
        if (s->started) {
            if (s->isSequence) SequenceGoto(index, 0, 0.0);
            else ApplyValue(*s, 0, 0.0f);
        }
        if (IsLive(index, generation)) slots_[index].completed = false;
        return;
    }
    if (!s->started) {
        if (!Start(index)) return;
        // onStart may have added tweens and moved the array, so the pointer is taken again.
        s = &slots_[index];
    }
    const double p = time - s->delay;
    const double duration = s->duration;
    bool finished = false;
    int64_t loop = 0;
    double within = 0;
    // The end belongs to the last loop, not to the start of one more: 3 loops of 2 s at p = 6 give
    // loop 2 at 2 s. A finite tween of no length is finished at once.
    if (s->loops >= 0 && p >= duration * s->loops) {
        finished = true;
        loop = s->loops - 1;
        within = duration;
    } else if (duration > 0) {
        // Capped so that a vanishingly short endless loop cannot overflow the count.
        loop = static_cast<int64_t>(std::min(std::floor(p / duration), 1e15));
        within = std::clamp(p - static_cast<double>(loop) * duration, 0.0, duration);
    }
    // An endless tween of no length sits at its end rather than spinning through loops.
    const bool backwards = s->loopType == LoopType::Yoyo && (loop & 1) != 0;
    const int loopIndex = static_cast<int>(std::min<int64_t>(loop, std::numeric_limits<int>::max()));
    if (s->isSequence) {
        // On the way back the local time is mirrored: 1 s into a backward loop of 4 s is local
        // time 3.
        double local = backwards ? duration - within : within;
        // A sequence's ease bends the clock its members share instead of a value. A curve that
        // overshoots can give a time below 0 or beyond the duration, which SequenceApply limits
        // for each member.
        if (s->ease != Ease::Linear && duration > 0) local = Eased(*s, static_cast<float>(local / duration)) * duration;
        SequenceGoto(index, loopIndex, local);
    } else {
        // Without a length there is nothing to divide by, so the tween takes its end value.
        float progress = duration > 0 ? static_cast<float>(within / duration) : 1.0f;
        if (backwards) progress = 1.0f - progress;
        ApplyValue(*s, loopIndex, progress);
    }
    if (!IsLive(index, generation)) return;
    Fire(index, &TweenExtra::onUpdate);
    if (!IsLive(index, generation)) return;
    s = &slots_[index];
    // The flag makes onComplete run once per arrival at the end, and it clears when the time moves
    // back. A member of a sequence keeps its slot after completing, because a later loop or a
    // rewind may play it again.
    if (finished && !s->completed) {
        s->completed = true;
        Fire(index, &TweenExtra::onComplete);
        if (IsLive(index, generation) && slots_[index].parent == TweenSlot::kNone) Release(index, true);
    } else if (!finished) {
        s->completed = false;
    }
}

// Gives each entry its start time and the sequence its length. end is the furthest end so far and
// last the start of the latest entry. Append 2 s, Join 3 s, Append 1 s start at 0, 0 and 3, for a
// length of 4. A member that has ended takes up no time.
void TweenManager::ResolveSequence(uint32_t index) {
    TweenExtra* x = slots_[index].extra.get();
    double end = 0;
    double last = 0;
    for (SequenceEntry& e : x->entries) {
        double span = 0;
        if (e.kind == SequenceEntryKind::Tween && IsLive(e.index, e.generation)) {
            if (slots_[e.index].isSequence) {
                // The inner sequence's length must be known before it can be placed in this one.
                ResolveSequence(e.index);
            } else if (slots_[e.index].speedBased) {
                Capture(e.index);
                // Later entries are placed by this length, so it is locked: Capture at the
                // member's own start renews its start value and change but not its duration.
                slots_[e.index].durationLocked = true;
            }
            span = FullDuration(slots_[e.index]);
        }
        double start = end;
        switch (e.placement) {
            case SequenceEntry::Placement::Append: start = end; break;
            case SequenceEntry::Placement::Join: start = last; break;
            case SequenceEntry::Placement::Insert: start = std::max(0.0f, e.insertTime); break;
            case SequenceEntry::Placement::Interval: start = end; span = std::max(0.0f, e.insertTime); break;
        }
        e.start = static_cast<float>(start);
        // Every kind of entry counts, so a Join after an interval starts together with that
        // interval, not after it.
        last = start;
        end = std::max(end, start + span);
    }
    slots_[index].duration = static_cast<float>(end);
    x->resolved = true;
}

void TweenManager::RewindChildren(uint32_t index) {
    TweenExtra* x = slots_[index].extra.get();
    // Runs from last to first so that the earliest member writes last. If one moves x from 0 to 5
    // and the next from 5 to 9, x ends at 0 and not at 5.
    for (size_t n = x->entries.size(); n-- > 0;) {
        const SequenceEntry& e = x->entries[n];
        if (e.kind != SequenceEntryKind::Tween || !IsLive(e.index, e.generation)) continue;
        // A member that has not started has no start value to go back to.
        if (!slots_[e.index].started) continue;
        if (slots_[e.index].isSequence) RewindChildren(e.index);
        Goto(e.index, 0.0);
        // A member with neither delay nor length counts as finished even at time 0, so the flag is
        // cleared here to let it complete again in the next loop.
        if (IsLive(e.index, e.generation)) slots_[e.index].completed = false;
    }
}

void TweenManager::SequenceGoto(uint32_t index, int loop, double localTime) {
    const uint32_t generation = slots_[index].generation;
    TweenExtra* x = slots_[index].extra.get();
    if (loop != x->lastLoop) {
        const bool yoyo = slots_[index].loopType == LoopType::Yoyo;
        if (x->lastLoop >= 0 && loop > x->lastLoop) {
            // Finish the loop just left, so its last callbacks and end values are not skipped.
            const bool wasBackwards = yoyo && (x->lastLoop & 1) != 0;
            // A backward loop ends at local time 0, a forward one at the full duration.
            SequenceApply(index, wasBackwards ? 0.0 : slots_[index].duration);
            if (!IsLive(index, generation)) return;
        }
        // A yoyo going forward in time turns around where its members already are, so nothing is
        // rewound. The other loop types start over, with the time back at -1 so that callbacks at
        // 0 run again.
        if (!yoyo || loop < x->lastLoop) {
            RewindChildren(index);
            if (!IsLive(index, generation)) return;
            x->prevTime = -1;
        }
        x->lastLoop = loop;
    }
    SequenceApply(index, localTime);
}

void TweenManager::SequenceApply(uint32_t index, double localTime) {
    const uint32_t generation = slots_[index].generation;
    TweenExtra* x = slots_[index].extra.get();
    const double prev = x->prevTime;
    x->prevTime = localTime;
    const bool forward = localTime >= prev;
    for (size_t n = 0; n < x->entries.size(); ++n) {
        SequenceEntry& e = x->entries[n];
        if (e.kind == SequenceEntryKind::Callback) {
            const double at = e.start;
            // The near edge is left out and the far edge included, so steps that meet do not fire
            // a callback twice. Moving from 1 to 2 fires one at 2 but not one at 1; moving back
            // from 2 to 1 does the reverse.
            const bool crossed = forward ? (prev < at && at <= localTime) : (localTime <= at && at < prev);
            if (crossed && e.callback) {
                auto fn = e.callback;
                DepthGuard guard(depth_, graveyard_);
                fn();
            }
        } else if (IsLive(e.index, e.generation)) {
            TweenSlot& c = slots_[e.index];
            if (!TargetAlive(c)) {
                // Losing a target ends only this member, without its onKill; the rest of the
                // sequence plays on.
                Release(e.index, false);
            } else if (!c.paused) {
                double local = localTime - e.start;
                if (local < 0) {
                    // The sequence has moved back to before this member's start, so a member that
                    // had already played returns to its first value.
                    if (c.started && c.elapsed > 0) Goto(e.index, 0.0);
                } else {
                    local = std::min(local, FullDuration(c));
                    // A member already at this time is left alone. Once a 2 s member has finished,
                    // it no longer writes its end value or runs onUpdate while the sequence goes
                    // on, and a later member can drive the same property.
                    if (!c.started || local != c.elapsed) Goto(e.index, local);
                }
            }
        }
        // What just ran may have ended this sequence, so the loop must stop before it reads
        // another entry.
        if (!IsLive(index, generation)) return;
    }
}

void TweenManager::Fire(uint32_t index, std::function<void()> TweenExtra::*which) {
    TweenExtra* x = slots_[index].extra.get();
    if (!x || !(x->*which)) return;
    DepthGuard guard(depth_, graveyard_);
    if (which == &TweenExtra::onUpdate) {
        // Called every frame: no copy. The cold data outlives the call even if the tween ends.
        (x->*which)();
    } else {
        auto fn = x->*which;  // a callback may replace itself
        fn();
    }
}

void TweenManager::Release(uint32_t index, bool runOnKill) {
    if (index >= slots_.size() || !slots_[index].alive) return;
    DepthGuard guard(depth_, graveyard_);
    if (slots_[index].isSequence && slots_[index].extra) {
        // Collected first, since releasing a member can run its onKill, and that callback may add
        // tweens and move the slots.
        std::vector<std::pair<uint32_t, uint32_t>> members;
        for (const SequenceEntry& e : slots_[index].extra->entries)
            if (e.kind == SequenceEntryKind::Tween) members.emplace_back(e.index, e.generation);
        for (auto [i, g] : members)
            if (IsLive(i, g)) Release(i, runOnKill);
    }
    TweenSlot& s = slots_[index];
    std::unique_ptr<TweenExtra> extra = std::move(s.extra);
    const uint32_t generation = s.generation + 1;
    // The slot is cleared and offered for reuse before onKill runs. Inside that callback the
    // tween's handle already reads as ended, and a tween made there may take this very slot under
    // the new generation.
    s = TweenSlot{};
    s.generation = generation;
    free_.push_back(index);
    --alive_;
    if (runOnKill && extra && extra->onKill) {
        auto fn = extra->onKill;
        fn();
    }
    // Kept and not freed here, because the callback that led to this release may itself be stored
    // in it and still be running.
    if (extra) graveyard_.push_back(std::move(extra));
}

void TweenManager::CompleteNow(uint32_t index) {
    DepthGuard guard(depth_, graveyard_);
    if (!TargetAlive(slots_[index])) {
        Release(index, false);
        return;
    }
    // A member finishes with its sequence.
    if (slots_[index].parent != TweenSlot::kNone) return;
    const uint32_t generation = slots_[index].generation;
    if (!slots_[index].started) {
        // Skips the delay and starts the tween first, so that the start value is captured and
        // onStart runs before the jump to the end.
        slots_[index].elapsed = slots_[index].delay;
        if (!Start(index)) return;
    }
    TweenSlot& s = slots_[index];
    if (s.loops < 0) {
        // Endless: end where the running loop would.
        const double p = std::max(0.0, s.elapsed - s.delay);
        const double loop = s.duration > 0 ? std::floor(p / s.duration) : 0.0;
        // Gives the tween a finite count that ends with the running loop: 5 s into 2 s loops, two
        // are done, so the count becomes 3 and the end lies at 6 s.
        s.loops = static_cast<int32_t>(std::min(loop + 1.0, static_cast<double>(std::numeric_limits<int32_t>::max())));
    }
    Goto(index, FullDuration(s));
    if (IsLive(index, generation)) Release(index, true);  // e.g. its target vanished mid-way
}

void TweenManager::RestartNow(uint32_t index) {
    DepthGuard guard(depth_, graveyard_);
    TweenSlot& s = slots_[index];
    if (s.parent != TweenSlot::kNone) return;
    s.paused = false;
    s.completed = false;
    // Nothing has been captured or written yet, so setting the delay back to its beginning is
    // enough.
    if (!s.started) {
        s.elapsed = 0;
        return;
    }
    if (s.isSequence) {
        const uint32_t generation = s.generation;
        RewindChildren(index);
        if (!IsLive(index, generation)) return;
        slots_[index].extra->prevTime = -1;
        slots_[index].extra->lastLoop = -1;
    }
    // started stays true, so the tween plays again from the start values it captured the first
    // time, and onStart does not run again.
    Goto(index, 0.0);
}

bool TweenManager::AddToSequence(const Sequence& seq, Tween tween, int placement, float time) {
    TweenSlot* q = Get(seq);
    if (!q || !q->isSequence) return false;
    if (q->started) {
        Log::Warn("tween: a sequence takes no new entries once it has started; entry ignored");
        return false;
    }
    // The serial is compared first because Get checks only index and generation, and a tween of
    // another manager could have the same pair.
    TweenSlot* c = tween.manager_ == serial_ ? Get(tween) : nullptr;
    if (!c) {
        Log::Warn("tween: a sequence was given a tween that has ended or belongs to another engine; ignored");
        return false;
    }
    if (tween.index_ == seq.index_ || c->parent != TweenSlot::kNone || c->started) {
        Log::Warn("tween: a sequence takes only fresh tweens that belong to no other sequence; ignored");
        return false;
    }
    // Follows the chain of holders upwards. A loop in it would make ResolveSequence call itself
    // without end.
    for (uint32_t p = q->parent; p != TweenSlot::kNone; p = slots_[p].parent) {
        if (p == tween.index_) {
            Log::Warn("tween: a sequence cannot hold a sequence it belongs to; ignored");
            return false;
        }
    }
    if (c->loops < 0) {
        Log::Warn("tween: an endless tween inside a sequence plays one loop");
        // An endless member would have an infinite span, and nothing appended after it could be
        // placed.
        c->loops = 1;
    }
    // From here on Update passes the tween over, and only the sequence sets its time. Any part of
    // its delay that has already run is dropped.
    c->parent = seq.index_;
    c->elapsed = 0;
    SequenceEntry e;
    e.kind = SequenceEntryKind::Tween;
    e.placement = static_cast<SequenceEntry::Placement>(placement);
    e.index = tween.index_;
    e.generation = tween.generation_;
    e.insertTime = time;
    q->extra->entries.push_back(std::move(e));
    q->extra->resolved = false;
    return true;
}

// time is read as a start for an Insert placement and as a length for an Interval; Append and Join
// ignore it. An empty fn still holds its place in the layout, and SequenceApply skips the call.
void TweenManager::AddCallbackToSequence(const Sequence& seq, std::function<void()> fn, int placement, float time) {
    TweenSlot* q = Get(seq);
    if (!q || !q->isSequence) return;
    if (q->started) {
        Log::Warn("tween: a sequence takes no new entries once it has started; entry ignored");
        return;
    }
    SequenceEntry e;
    e.kind = SequenceEntryKind::Callback;
    e.placement = static_cast<SequenceEntry::Placement>(placement);
    e.insertTime = time;
    e.callback = std::move(fn);
    q->extra->entries.push_back(std::move(e));
    q->extra->resolved = false;
}

void TweenManager::Update(float scaledDeltaSeconds, float unscaledDeltaSeconds) {
    ++pass_;
    DepthGuard guard(depth_, graveyard_);
    // The count is taken before any callback runs, so slots added at the end during this pass wait
    // for the next one.
    const uint32_t count = static_cast<uint32_t>(slots_.size());
    for (uint32_t i = 0; i < count; ++i) {
        TweenSlot& s = slots_[i];
        if (!s.alive || s.paused || s.parent != TweenSlot::kNone || s.bornPass == pass_) continue;
        if (!TargetAlive(s)) {
            Release(i, false);
            continue;
        }
        const float step = s.unscaled ? unscaledDeltaSeconds : scaledDeltaSeconds;
        // A tween that has not started still goes through with a step of 0, so one without a delay
        // starts and writes its first value even while the time scale is 0.
        if (step <= 0 && s.started) continue;  // time stands still for it
        Goto(i, s.elapsed + step);
    }
}

template <class Pred, class Op>
int TweenManager::ForEachTop(Pred pred, Op op) {
    DepthGuard guard(depth_, graveyard_);
    // Picks all matches before acting on any, since op can run callbacks that add or end tweens.
    // Each is checked again just before its turn: killing a sequence, for example, also ends
    // members picked after it, and those are not counted. Whether members are picked at all is up
    // to pred.
    std::vector<std::pair<uint32_t, uint32_t>> picked;
    for (uint32_t i = 0; i < slots_.size(); ++i)
        if (slots_[i].alive && pred(slots_[i])) picked.emplace_back(i, slots_[i].generation);
    int touched = 0;
    for (auto [i, g] : picked) {
        if (!IsLive(i, g)) continue;
        op(i);
        ++touched;
    }
    return touched;
}

namespace {
// Objects are matched by the address of their life token, the same token that a tween stores for
// its target.
const LifeToken* KeyOf(const Object& o) { return o.Token().get(); }
}  // namespace

int TweenManager::KillAll(bool complete) {
    // Members are left out because CompleteNow and Release on their sequence deal with them too.
    return ForEachTop([](const TweenSlot& s) { return s.parent == TweenSlot::kNone; },
                      [&](uint32_t i) { complete ? CompleteNow(i) : Release(i, true); });
}
int TweenManager::CompleteAll() {
    return ForEachTop([](const TweenSlot& s) { return s.parent == TweenSlot::kNone; },
                      [&](uint32_t i) { CompleteNow(i); });
}
int TweenManager::PauseAll() {
    return ForEachTop([](const TweenSlot& s) { return s.parent == TweenSlot::kNone && !s.paused; },
                      [&](uint32_t i) { slots_[i].paused = true; });
}
int TweenManager::PlayAll() {
    return ForEachTop([](const TweenSlot& s) { return s.parent == TweenSlot::kNone && s.paused; },
                      [&](uint32_t i) { slots_[i].paused = false; });
}

// Target-wide calls reach members of sequences too: "kill the bullet's tweens" must stop a
// bullet that flies inside a sequence.
int TweenManager::Kill(const Object& target, bool complete) {
    const LifeToken* key = KeyOf(target);
    return ForEachTop([key](const TweenSlot& s) { return s.token.get() == key; }, [&](uint32_t i) {
        // A member cannot be completed apart from its sequence, so it is released where it stands.
        if (complete && slots_[i].parent == TweenSlot::kNone) CompleteNow(i);
        else Release(i, true);
    });
}
int TweenManager::Kill(const Transform& target, bool complete) { return Kill(target.gameObject(), complete); }

int TweenManager::Pause(const Object& target) {
    const LifeToken* key = KeyOf(target);
    return ForEachTop([key](const TweenSlot& s) { return s.token.get() == key && !s.paused; },
                      [&](uint32_t i) { slots_[i].paused = true; });
}
int TweenManager::Pause(const Transform& target) { return Pause(target.gameObject()); }

int TweenManager::Play(const Object& target) {
    const LifeToken* key = KeyOf(target);
    return ForEachTop([key](const TweenSlot& s) { return s.token.get() == key && s.paused; },
                      [&](uint32_t i) { slots_[i].paused = false; });
}
int TweenManager::Play(const Transform& target) { return Play(target.gameObject()); }

int TweenManager::TogglePause(const Object& target) {
    const LifeToken* key = KeyOf(target);
    return ForEachTop([key](const TweenSlot& s) { return s.token.get() == key; },
                      [&](uint32_t i) { slots_[i].paused = !slots_[i].paused; });
}
int TweenManager::TogglePause(const Transform& target) { return TogglePause(target.gameObject()); }

int TweenManager::Complete(const Object& target) {
    const LifeToken* key = KeyOf(target);
    // Members match as well and are counted, but CompleteNow leaves a member with a living target
    // to its sequence.
    return ForEachTop([key](const TweenSlot& s) { return s.token.get() == key; },
                      [&](uint32_t i) { CompleteNow(i); });
}
int TweenManager::Complete(const Transform& target) { return Complete(target.gameObject()); }

int TweenManager::KillById(int id, bool complete) {
    return ForEachTop([id](const TweenSlot& s) { return s.id == id; },
                      [&](uint32_t i) { complete ? CompleteNow(i) : Release(i, true); });
}

// Counts every occupied slot: paused tweens, sequences and their members included.
int TweenManager::ActiveCount() const { return alive_; }

int TweenManager::TweensOf(const Object& target) const {
    const LifeToken* key = KeyOf(target);
    // Scans all slots and includes paused tweens and sequence members. A sequence counts only if
    // it was given this target itself, not because a member has it.
    return static_cast<int>(
        std::count_if(slots_.begin(), slots_.end(), [key](const TweenSlot& s) { return s.alive && s.token.get() == key; }));
}

}  // namespace rb
