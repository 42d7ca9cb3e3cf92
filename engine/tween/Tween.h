#pragma once
// A handle to one tween: a value that animates from where it is to where it should be over
// time. Handles are cheap to copy; once the tween has ended (completed, killed, or its target
// destroyed) every call on a handle does nothing and IsActive() reads false.
//
// Settings chain and take effect when the tween starts (its first update after the delay), so
// set them right after making it: Tweens::MoveY(t, 2, 1).SetEase(Ease::OutBack).SetDelay(0.5f).
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/tween/Ease.h"
#include "engine/tween/TweenTypes.h"

namespace rb {

class EaseCurve;
class Object;
class Transform;
class TweenManager;

class Tween {
public:
    Tween() = default;

    bool IsActive() const;
    // Active, not paused, and not held by a paused sequence.
    bool IsPlaying() const;

    Tween& SetEase(Ease ease);
    Tween& SetEase(std::shared_ptr<const EaseCurve> curve);
    Tween& SetDelay(float seconds);
    // count kEndlessLoops (-1) runs for ever; 0 counts as 1.
    Tween& SetLoops(int count, LoopType type = LoopType::Restart);
    // The end value is an offset from the value at the start.
    Tween& SetRelative(bool relative = true);
    // The duration given is a speed (units, or degrees, per second); the real duration is the
    // distance at the start divided by it.
    Tween& SetSpeedBased(bool speedBased = true);
    // Unscaled tweens run on real frame time and keep going while the time scale is 0.
    Tween& SetUpdate(bool unscaled);
    // Ties the tween to an object: it ends quietly when that object is destroyed, and the
    // target-wide calls of TweenManager find it.
    Tween& SetTarget(const Object& target);
    Tween& SetId(int id);

    // Callbacks run on the main thread during the tween update; they may make, kill or
    // complete tweens, this one included.
    Tween& OnStart(std::function<void()> fn);     // once, when the delay has passed
    Tween& OnUpdate(std::function<void()> fn);    // every update that sets the value
    Tween& OnComplete(std::function<void()> fn);  // when the last loop ends, or on Complete()
    Tween& OnKill(std::function<void()> fn);      // when it ends for any reason but its target's death

    Tween& Pause();
    Tween& Play();
    Tween& TogglePause();
    // With complete, it jumps to its end first and runs its completion.
    void Kill(bool complete = false);
    // Jumps to the end (of the current loop for an endless tween), completes and ends.
    void Complete();
    // Back to the start of its delay, playing; start values are kept. A tween that has ended
    // cannot restart: make a new one.
    void Restart();

    // s of one loop, or of all loops (infinity when endless); delay not included. Before the
    // start of a speed-based tween it reads the distance as it is now.
    float Duration(bool includeLoops = false) const;
    // s played, delay not included; within the current loop unless includeLoops.
    float Elapsed(bool includeLoops = false) const;
    int CompletedLoops() const;

    bool operator==(const Tween&) const = default;

protected:
    friend class TweenManager;
    Tween(uint32_t manager, uint32_t index, uint32_t generation)
        : manager_(manager), index_(index), generation_(generation) {}
    TweenManager* Manager() const;

    uint32_t manager_ = 0;  // serial of the manager; 0: none
    uint32_t index_ = 0;
    uint32_t generation_ = 0;
};

}  // namespace rb
