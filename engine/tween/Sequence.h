#pragma once
// A handle to a sequence: tweens and callbacks laid out on one timeline that plays, loops,
// pauses and ends as one tween. Add everything before its first update; the layout is fixed
// when it starts (speed-based members measure their distance then). A member tween belongs to
// the sequence: it no longer updates by itself and follows the sequence's clock (its own time
// mode is not used), though it can still be killed or paused on its own. Incremental loops of
// a sequence play as Restart.
#include <functional>

#include "engine/tween/Tween.h"

namespace rb {

class Sequence : public Tween {
public:
    Sequence() = default;

    // At the end of the sequence so far.
    Sequence& Append(Tween tween);
    // At the same time as the entry added last.
    Sequence& Join(Tween tween);
    // At a time (s) from the sequence's start.
    Sequence& Insert(float atSeconds, Tween tween);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> fn);
    Sequence& JoinCallback(std::function<void()> fn);
    Sequence& InsertCallback(float atSeconds, std::function<void()> fn);

private:
    friend class TweenManager;
    using Tween::Tween;
};

}  // namespace rb
