/*
 * Suspends coroutines and resumes them when their wait is over. Each await_suspend writes a
 * RoutineWait into the promise of the coroutine that is pausing, and ResumeFrame and
 * ResumeFixedStep poll those records. A routine that ends or is stopped during a pass is just
 * flagged in its shared RoutineState; Sweep later removes the entry and destroys the frame, so
 * indices into entries_ hold for the whole pass. Awaiting a routine starts it through the same
 * scheduler and links it to its parent, which is how stopping and finishing travel along the
 * chain.
 */
#include "engine/core/Routine.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"

namespace rb {

namespace {
uint64_t CurrentFrame() { return Engine::Current() ? Engine::Current()->time().frameCount : 0; }
}

void WaitForSeconds::await_suspend(Routine::Handle h) const {
    auto& w = h.promise().wait;
    w = {};
    w.kind = RoutineWait::Kind::ScaledTime;
    // Stores a point on the clock, not a countdown: 0.5 seconds asked at time 2.0 gives 2.5, so a
    // frame at 2.25 still waits.
    w.until = Time::time() + seconds;
    w.frame = CurrentFrame();
}

void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const {
    auto& w = h.promise().wait;
    w = {};
    w.kind = RoutineWait::Kind::RealTime;
    w.until = Time::unscaledTime() + seconds;
    w.frame = CurrentFrame();
}

void WaitUntil::await_suspend(Routine::Handle h) {
    auto& w = h.promise().wait;
    w = {};
    w.kind = RoutineWait::Kind::Until;
    // await_ready has already tested the condition once; it moves into the promise, where Ready
    // tests it again on later frames.
    w.predicate = std::move(condition);
    w.frame = CurrentFrame();
}

void WaitWhile::await_suspend(Routine::Handle h) {
    auto& w = h.promise().wait;
    w = {};
    w.kind = RoutineWait::Kind::While;
    w.predicate = std::move(condition);
    w.frame = CurrentFrame();
}

void NextFrame::await_suspend(Routine::Handle h) const {
    auto& w = h.promise().wait;
    w = {};
    w.kind = RoutineWait::Kind::NextFrame;
    w.frame = CurrentFrame();
}

void NextFixedStep::await_suspend(Routine::Handle h) const {
    auto& w = h.promise().wait;
    w = {};
    w.kind = RoutineWait::Kind::NextFixedStep;
    w.fixedStep = Engine::Current() ? Engine::Current()->time().fixedStepCount : 0;
}

// Returning false resumes the parent immediately, without a trip through the scheduler.
bool Routine::ChildAwaiter::await_suspend(Handle parent) {
    RoutineScheduler* scheduler = parent.promise().scheduler;
    if (!scheduler) return false;
    RoutineHandle handle = scheduler->Start(parent.promise().owner, std::move(child));
    if (!handle.IsRunning()) return false;  // finished at once: carry on without waiting
    auto& w = parent.promise().wait;
    w = {};
    w.kind = RoutineWait::Kind::Child;
    w.child = handle;
    // Linked after Start returns, so a child that ends on its first run finds no parent to resume.
    // Stop and ResumeParentOf both follow this link.
    if (parent.promise().state) parent.promise().state->child = handle.State();
    return true;
}

RoutineScheduler::~RoutineScheduler() { StopEverything(); }

RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine) {
    // Takes the frame away from the Routine object, whose destructor would otherwise destroy it;
    // from here the entry is responsible for it.
    Routine::Handle h = routine.Release();
    if (!h) return {};
    h.promise().scheduler = this;
    h.promise().owner = owner;
    auto state = std::make_shared<RoutineState>();
    h.promise().state = state.get();
    entries_.push_back(Entry{h, state, WeakRef<Component>(owner), owner != nullptr});
    Resume(entries_.size() - 1);
    return RoutineHandle(state);
}

void RoutineScheduler::Stop(const RoutineHandle& handle) {
    // The nested routines it waits on stop with it, before any of them can resume again.
    for (RoutineState* s = handle.State().get(); s && !s->done; s = s->child.get()) {
        s->stopRequested = true;
        dirty_ = true;
    }
}

void RoutineScheduler::StopAll(const Component* owner) {
    for (auto& e : entries_) {
        // A nested routine is started with its parent's owner, so it matches here too. hasOwner is
        // needed because a WeakRef without an owner also reads null.
        if (e.hasOwner && e.owner.Get() == owner && !e.state->done) {
            e.state->stopRequested = true;
            dirty_ = true;
        }
    }
}

void RoutineScheduler::StopEverything() {
    std::vector<Routine::Handle> ended;
    for (auto& e : entries_) {
        // A frame that is executing right now cannot legally be destroyed, so its entry stays.
        if (e.handle && !e.state->running) {
            ended.push_back(e.handle);
            e.handle = {};
            e.state->done = true;
        }
    }
    std::erase_if(entries_, [](const Entry& e) { return !e.handle; });
    DestroyFrames(ended);
}

void RoutineScheduler::DestroyFrames(std::vector<Routine::Handle>& ended) {
    // Only once entries_ is settled: a routine's locals may start or stop routines as they go.
    for (Routine::Handle h : ended) h.destroy();
    ended.clear();
}

bool RoutineScheduler::Ready(const RoutineWait& w, uint64_t frame, double scaledTime, double realTime) const {
    using K = RoutineWait::Kind;
    switch (w.kind) {
        case K::None: return true;
        // Left to ResumeFixedStep, which compares step counts itself.
        case K::NextFixedStep: return false;
        case K::Child: return !w.child.IsRunning();
        default: break;
    }
    if (frame <= w.frame) return false;  // every frame wait lasts at least until the next frame
    switch (w.kind) {
        case K::NextFrame: return true;
        case K::ScaledTime: return scaledTime >= w.until;
        case K::RealTime: return realTime >= w.until;
        case K::Until: return w.predicate();
        case K::While: return !w.predicate();
        default: return true;
    }
}

bool RoutineScheduler::Resume(size_t index) {
    Routine::Handle h = entries_[index].handle;
    // Holds its own reference to the state, because entries_ may be reallocated during the resume.
    std::shared_ptr<RoutineState> state = entries_[index].state;
    // Whatever it was waiting on is over, so a later Stop must not follow the old link.
    state->child.reset();
    state->running = true;
    h.resume();  // may start routines: entries_ can grow, so no references across this call
    state->running = false;
    if (h.done() || state->stopRequested) {
        // A routine stopped during its own run does not wake its parent here; Ready lets the
        // parent go on once it sees the child no longer running.
        bool finished = h.done() && !state->stopRequested;
        state->done = true;
        dirty_ = true;
        if (finished) ResumeParentOf(state);
        return false;
    }
    return true;
}

// Finds the parent by its child link. If the parent ends as well, Resume calls back here, so a
// finished chain unwinds within one pass.
void RoutineScheduler::ResumeParentOf(const std::shared_ptr<RoutineState>& child) {
    for (size_t i = 0; i < entries_.size(); ++i) {
        const Entry& e = entries_[i];
        if (e.state->child != child) continue;
        if (e.state->done || e.state->stopRequested || e.state->running) return;
        if (e.hasOwner && !e.owner) return;
        Resume(i);
        return;
    }
}

void RoutineScheduler::ResumeFrame(uint64_t frame, double scaledTime, double realTime) {
    // Routines started during the pass land beyond n; Start has already run them to their first
    // wait.
    size_t n = entries_.size();
    for (size_t i = 0; i < n; ++i) {
        Entry& e = entries_[i];
        if (e.state->done || e.state->stopRequested) continue;
        if (e.hasOwner && !e.owner) { e.state->stopRequested = true; dirty_ = true; continue; }
        if (!Ready(e.handle.promise().wait, frame, scaledTime, realTime)) continue;
        Resume(i);
    }
    if (dirty_) Sweep();
}

void RoutineScheduler::ResumeFixedStep(uint64_t fixedStep) {
    size_t n = entries_.size();
    for (size_t i = 0; i < n; ++i) {
        Entry& e = entries_[i];
        if (e.state->done || e.state->stopRequested) continue;
        const RoutineWait& w = e.handle.promise().wait;
        // A wait asked at step 5 is passed over while fixedStep is 5 and resumes at 6.
        if (w.kind != RoutineWait::Kind::NextFixedStep || fixedStep <= w.fixedStep) continue;
        if (e.hasOwner && !e.owner) { e.state->stopRequested = true; dirty_ = true; continue; }
        Resume(i);
    }
    if (dirty_) Sweep();
}

void RoutineScheduler::Sweep() {
    // Cleared first, so that a stop requested while frames are destroyed below marks the list for
    // another sweep.
    dirty_ = false;
    // A stopped parent takes the child it was waiting on with it.
    for (auto& e : entries_) {
        // One forward pass reaches the whole chain: a child's entry is appended after its
        // parent's, and erasing keeps the order.
        if (e.state->stopRequested && e.handle && !e.handle.done()) {
            const RoutineWait& w = e.handle.promise().wait;
            if (w.kind == RoutineWait::Kind::Child && w.child.State()) w.child.State()->stopRequested = true;
        }
    }
    std::vector<Routine::Handle> ended;
    for (auto& e : entries_) {
        if ((e.state->done || e.state->stopRequested || (e.hasOwner && !e.owner)) && !e.state->running && e.handle) {
            ended.push_back(e.handle);
            e.handle = {};
            // Set before the frames are destroyed, so handles already read as not running when the
            // routines' locals are cleaned up.
            e.state->done = true;
        }
    }
    std::erase_if(entries_, [](const Entry& e) { return !e.handle; });
    DestroyFrames(ended);
}

}  // namespace rb
