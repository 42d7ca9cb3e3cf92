#pragma once
// Timed routines as C++20 coroutines. A routine is a function returning Routine that uses
// co_await on the waits below; a component starts it with StartRoutine and it resumes in the
// frame's routine phase (or after a physics step for NextFixedStep). Awaiting another Routine
// runs it as a child and continues when it ends.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Object.h"

namespace rb {

class Component;
class RoutineScheduler;

struct RoutineState {
    bool done = false;
    bool stopRequested = false;
    bool running = false;
    std::shared_ptr<RoutineState> child;  // the nested routine this one waits on, if any
};

// Refers to a started routine; reads as not running once it ends or is stopped.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::shared_ptr<RoutineState> s) : state_(std::move(s)) {}
    bool IsRunning() const { return state_ && !state_->done && !state_->stopRequested; }
    explicit operator bool() const { return IsRunning(); }
    const std::shared_ptr<RoutineState>& State() const { return state_; }

private:
    std::shared_ptr<RoutineState> state_;
};

struct RoutineWait {
    enum class Kind : uint8_t { None, NextFrame, NextFixedStep, ScaledTime, RealTime, Until, While, Child };
    Kind kind = Kind::None;
    double until = 0;     // ScaledTime / RealTime: the clock value to reach
    uint64_t frame = 0;   // NextFrame: the frame it was asked in
    uint64_t fixedStep = 0;
    std::function<bool()> predicate;
    RoutineHandle child;
};

class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        RoutineScheduler* scheduler = nullptr;
        Component* owner = nullptr;
        RoutineState* state = nullptr;
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) { Reset(); handle_ = o.handle_; o.handle_ = {}; }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    Handle Release() { Handle h = handle_; handle_ = {}; return h; }
    bool Valid() const { return static_cast<bool>(handle_); }

    struct ChildAwaiter;
    ChildAwaiter operator co_await() &&;

private:
    void Reset() { if (handle_) { handle_.destroy(); handle_ = {}; } }
    Handle handle_{};
};

struct Routine::ChildAwaiter {
    Routine child;
    bool await_ready() const noexcept { return !child.Valid(); }
    bool await_suspend(Handle parent);
    void await_resume() const noexcept {}
};
inline Routine::ChildAwaiter Routine::operator co_await() && { return ChildAwaiter{std::move(*this)}; }

// Waits in scaled seconds: holds while the time scale is 0.
struct WaitForSeconds {
    float seconds;
    explicit WaitForSeconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};
// Waits in real seconds: runs on while the game is paused.
struct WaitForSecondsRealtime {
    float seconds;
    explicit WaitForSecondsRealtime(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};
// Resumes in the routine phase of the first frame where the condition holds (checked each frame).
struct WaitUntil {
    std::function<bool()> condition;
    explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
    bool await_ready() const { return condition(); }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};
struct WaitWhile {
    std::function<bool()> condition;
    explicit WaitWhile(std::function<bool()> c) : condition(std::move(c)) {}
    bool await_ready() const { return !condition(); }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};
// Resumes in the routine phase of the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};
// Resumes right after the next physics step.
struct NextFixedStep {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// Owns the running routines of one engine.
class RoutineScheduler {
public:
    RoutineScheduler() = default;
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs the routine at once up to its first wait. A null owner makes it live until it ends.
    RoutineHandle Start(Component* owner, Routine routine);
    void Stop(const RoutineHandle& handle);
    void StopAll(const Component* owner);
    void StopEverything();

    void ResumeFrame(uint64_t frame, double scaledTime, double realTime);
    void ResumeFixedStep(uint64_t fixedStep);
    size_t Count() const { return entries_.size(); }

private:
    struct Entry {
        Routine::Handle handle;
        std::shared_ptr<RoutineState> state;
        WeakRef<Component> owner;
        bool hasOwner = false;
    };
    bool Ready(const RoutineWait& w, uint64_t frame, double scaledTime, double realTime) const;
    // Resumes one routine; returns false when it has ended (and is cleaned up).
    bool Resume(size_t index);
    // A parent waiting on a routine that just ended goes on in the same pass, not a frame later.
    void ResumeParentOf(const std::shared_ptr<RoutineState>& child);
    void Sweep();
    static void DestroyFrames(std::vector<Routine::Handle>& ended);

    std::vector<Entry> entries_;
    bool dirty_ = false;
};

}  // namespace rb
