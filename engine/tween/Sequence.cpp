/*
 * Builds a sequence by handing tweens, callbacks and gaps to the tween manager with a placement
 * and a time. Nothing is stored here, and without a manager a call does nothing; the sequence is
 * returned either way, so calls can be chained.
 */
#include "engine/tween/Sequence.h"

#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenSlot.h"

namespace rb {

using Placement = SequenceEntry::Placement;

Sequence& Sequence::Append(Tween tween) {
    if (TweenManager* m = Manager()) m->AddToSequence(*this, tween, static_cast<int>(Placement::Append), 0);
    return *this;
}

Sequence& Sequence::Join(Tween tween) {
    if (TweenManager* m = Manager()) m->AddToSequence(*this, tween, static_cast<int>(Placement::Join), 0);
    return *this;
}

// The time is passed on as given, with no range check here.
Sequence& Sequence::Insert(float atSeconds, Tween tween) {
    if (TweenManager* m = Manager()) m->AddToSequence(*this, tween, static_cast<int>(Placement::Insert), atSeconds);
    return *this;
}

// A gap is a callback entry with no function; its length travels in the time argument.
Sequence& Sequence::AppendInterval(float seconds) {
    if (TweenManager* m = Manager())
        m->AddCallbackToSequence(*this, nullptr, static_cast<int>(Placement::Interval), seconds);
    return *this;
}

// Uses the same placement as Append, with 0 as the time.
Sequence& Sequence::AppendCallback(std::function<void()> fn) {
    if (TweenManager* m = Manager())
        m->AddCallbackToSequence(*this, std::move(fn), static_cast<int>(Placement::Append), 0);
    return *this;
}

Sequence& Sequence::JoinCallback(std::function<void()> fn) {
    if (TweenManager* m = Manager())
        m->AddCallbackToSequence(*this, std::move(fn), static_cast<int>(Placement::Join), 0);
    return *this;
}

Sequence& Sequence::InsertCallback(float atSeconds, std::function<void()> fn) {
    if (TweenManager* m = Manager())
        m->AddCallbackToSequence(*this, std::move(fn), static_cast<int>(Placement::Insert), atSeconds);
    return *this;
}

}  // namespace rb
