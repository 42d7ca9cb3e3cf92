/*
 * Turns each call on a tween handle into work on the slot it names. A handle holds only a manager
 * serial, an index and a generation, so every method first looks up the manager and then has it
 * check the other two; a stale or empty handle falls through to a no-op, false or zero. Setters
 * write straight into the slot, while Kill, Complete and Restart go through the manager, which may
 * run callbacks and release the slot. Slot pointers are therefore fetched afresh in each call and
 * not kept.
 */
#include "engine/tween/Tween.h"

#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/EaseCurve.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenSlot.h"

namespace rb {

TweenManager* Tween::Manager() const { return TweenManager::FromSerial(manager_); }

bool Tween::IsActive() const {
    TweenManager* m = Manager();
    return m && m->Get(*this);
}

bool Tween::IsPlaying() const {
    TweenManager* m = Manager();
    const TweenSlot* s = m ? m->Get(*this) : nullptr;
    // Climbs from the tween through the sequences that hold it, since a pause at any level stops
    // everything below it.
    while (s) {
        if (s->paused) return false;
        if (s->parent == TweenSlot::kNone) return true;
        s = &m->slots_[s->parent];
    }
    return false;
}

// Runs op on the live slot, if any, and returns *this for chaining.
#define RB_WITH_SLOT(op)                              \
    if (TweenManager* m = Manager())                  \
        if (TweenSlot* s = m->Get(*this)) { op; }     \
    return *this

Tween& Tween::SetEase(Ease ease) {
    // Custom needs a curve to evaluate, so without one set earlier the tween falls back to Linear.
    RB_WITH_SLOT(s->ease = ease == Ease::Custom && !(s->extra && s->extra->curve) ? Ease::Linear : ease);
}

Tween& Tween::SetEase(std::shared_ptr<const EaseCurve> curve) {
    RB_WITH_SLOT(if (curve) {
        s->Extra().curve = std::move(curve);
        s->ease = Ease::Custom;
    });
}

Tween& Tween::SetDelay(float seconds) {
    // NaN and infinity leave the old delay in place, and a negative delay becomes 0. After the
    // start the delay is fixed, because elapsed time is counted with it included.
    RB_WITH_SLOT(if (!s->started && std::isfinite(seconds)) s->delay = std::max(0.0f, seconds));
}

Tween& Tween::SetLoops(int count, LoopType type) {
    RB_WITH_SLOT(s->loops = count < 0 ? kEndlessLoops : std::max(1, count); s->loopType = type);
}

Tween& Tween::SetRelative(bool relative) { RB_WITH_SLOT(if (!s->started) s->relative = relative); }

Tween& Tween::SetSpeedBased(bool speedBased) {
    // A sequence's length follows from its members, so the flag means nothing on one.
    RB_WITH_SLOT(if (!s->started && !s->isSequence && s->speedBased != speedBased) {
        // The same number changes its meaning: a duration of 5 becomes a speed of 5, and the
        // duration stays 0 until the distance is measured. The test for a changed flag matters, as
        // a second call with true would otherwise copy that 0 into the speed.
        s->speedBased = speedBased;
        if (speedBased) {
            s->speed = s->duration;
            s->duration = 0;
        } else {
            s->duration = s->speed;
        }
    });
}

Tween& Tween::SetUpdate(bool unscaled) { RB_WITH_SLOT(s->unscaled = unscaled); }

Tween& Tween::SetTarget(const Object& target) {
    RB_WITH_SLOT(
        if (s->transform) {
            // Its life is its transform's object; another target would let it outlive what it writes.
            if (target.Token() != s->token) Log::Warn("tween: a transform tween keeps its object as target");
        } else {
            s->token = target.Token();
            s->gameObject = dynamic_cast<const GameObject*>(&target);
            // A component's tweens also end as soon as its object is marked for destruction.
            if (!s->gameObject)
                if (auto* c = dynamic_cast<const Component*>(&target)) s->gameObject = c->gameObject();
        });
}

Tween& Tween::SetId(int id) { RB_WITH_SLOT(s->id = id); }

Tween& Tween::OnStart(std::function<void()> fn) { RB_WITH_SLOT(s->Extra().onStart = std::move(fn)); }
Tween& Tween::OnUpdate(std::function<void()> fn) { RB_WITH_SLOT(s->Extra().onUpdate = std::move(fn)); }
Tween& Tween::OnComplete(std::function<void()> fn) { RB_WITH_SLOT(s->Extra().onComplete = std::move(fn)); }
Tween& Tween::OnKill(std::function<void()> fn) { RB_WITH_SLOT(s->Extra().onKill = std::move(fn)); }

Tween& Tween::Pause() { RB_WITH_SLOT(s->paused = true); }
Tween& Tween::Play() { RB_WITH_SLOT(s->paused = false); }
Tween& Tween::TogglePause() { RB_WITH_SLOT(s->paused = !s->paused); }

#undef RB_WITH_SLOT

void Tween::Kill(bool complete) {
    TweenManager* m = Manager();
    const TweenSlot* s = m ? m->Get(*this) : nullptr;
    if (!s) return;
    // A sequence member cannot jump to its end by itself, so it is released where it stands even
    // when complete is set.
    if (complete && s->parent == TweenSlot::kNone) m->CompleteNow(index_);
    else m->Release(index_, true);
}

void Tween::Complete() {
    TweenManager* m = Manager();
    if (m && m->Get(*this)) m->CompleteNow(index_);
}

void Tween::Restart() {
    TweenManager* m = Manager();
    if (m && m->Get(*this)) m->RestartNow(index_);
}

float Tween::Duration(bool includeLoops) const {
    TweenManager* m = Manager();
    TweenSlot* s = m ? m->Get(*this) : nullptr;
    if (!s) return 0;
    // Before the start the length may not be known yet: a top-level sequence is laid out now, and
    // a speed-based tween measures its distance from the present value.
    if (!s->started) {
        if (s->isSequence && s->parent == TweenSlot::kNone) m->ResolveSequence(index_);
        else if (s->speedBased && !s->durationLocked) m->Capture(index_);
    }
    if (!includeLoops) return s->duration;
    return s->loops < 0 ? std::numeric_limits<float>::infinity() : s->duration * static_cast<float>(s->loops);
}

float Tween::Elapsed(bool includeLoops) const {
    TweenManager* m = Manager();
    const TweenSlot* s = m ? m->Get(*this) : nullptr;
    if (!s) return 0;
    const double p = std::max(0.0, s->elapsed - s->delay);
    if (includeLoops || s->duration <= 0) return static_cast<float>(p);
    const double loops = std::floor(p / s->duration);
    // Past the last loop the answer is the full duration, not 0. With delay 0.5, duration 2 and 3
    // loops, elapsed 5 gives 0.5, but elapsed 6.5 gives 2.
    if (s->loops >= 0 && loops >= s->loops) return s->duration;
    return static_cast<float>(p - loops * s->duration);
}

int Tween::CompletedLoops() const {
    TweenManager* m = Manager();
    const TweenSlot* s = m ? m->Get(*this) : nullptr;
    if (!s || s->duration <= 0) return 0;
    const double p = std::max(0.0, s->elapsed - s->delay);
    // Capped before the cast, as a very short loop can give a count that does not fit an int.
    int done = static_cast<int>(std::min(std::floor(p / s->duration), 2147483647.0));
    return s->loops >= 0 ? std::min(done, s->loops) : done;
}

}  // namespace rb
