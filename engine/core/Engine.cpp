/*
 * Owns the clock, scenes, routines and hooks, and drives them through one frame per Tick. A frame
 * sets the times, runs starts and as many fixed steps as are due, then updates, routines, late
 * updates and the drawing hooks, and last flushes destroyed objects and processes scene loads.
 * Hooks are kept sorted by phase and order, and changes made while they run are deferred until the
 * outermost run ends. The free functions at the end route requests to the scene that holds the
 * object.
 */
#include "engine/core/Engine.h"

#include <algorithm>

namespace rb {
namespace {
// Engines alive, oldest first; they may end in any order.
std::vector<Engine*>& LiveEngines() {
    static std::vector<Engine*> engines;
    return engines;
}
}  // namespace

Engine::Engine(EngineSettings settings) : settings_(settings), random_(settings.seed) {
    LiveEngines().push_back(this);
    time_.fixedDeltaTime = settings_.fixedDeltaTime;
    time_.maximumDeltaTime = settings_.maximumDeltaTime;
    clock_ = std::make_shared<SystemClock>();
    scenes_ = std::make_unique<SceneManager>(*this);
}

Engine::~Engine() {
    routines_.StopEverything();
    // Scenes go while the manager still exists: OnDisable/OnDestroy may look for cameras or scenes.
    scenes_->UnloadAll();
    scenes_.reset();
    // Callbacks run during unloading may have started routines again.
    routines_.StopEverything();
    std::erase(LiveEngines(), this);
}

// The newest engine still alive; when it ends, the one created before it becomes current again.
Engine* Engine::Current() {
    auto& engines = LiveEngines();
    return engines.empty() ? nullptr : engines.back();
}

void Engine::SetClock(std::shared_ptr<IClock> clock) {
    // A null clock is ignored, so clock_ always points to something readable.
    if (clock) clock_ = std::move(clock);
}

Engine::HookId Engine::AddHook(FramePhase phase, std::function<void()> hook, int order) {
    HookId id = ++nextHook_;
    Hook h{id, phase, order, std::move(hook)};
    // Inserting while a phase runs would shift the hook being run and call it twice.
    if (runningHooks_) addedWhileRunning_.push_back(std::move(h));
    else InsertHook(std::move(h));
    return id;
}

void Engine::InsertHook(Hook h) {
    // upper_bound places a hook after those of equal phase and order, so ties run in the order
    // added.
    auto pos = std::upper_bound(hooks_.begin(), hooks_.end(), h, [](const Hook& a, const Hook& b) {
        return a.phase != b.phase ? a.phase < b.phase : a.order < b.order;
    });
    hooks_.insert(pos, std::move(h));
}

void Engine::RemoveHook(HookId id) {
    for (auto& h : addedWhileRunning_)
        if (h.id == id) h.removed = true;
    // A running hook may remove itself: only flag it then, so its callable outlives the call.
    if (runningHooks_) {
        for (auto& h : hooks_)
            if (h.id == id) h.removed = true;
        return;
    }
    std::erase_if(hooks_, [id](const Hook& h) { return h.id == id; });
}

void Engine::RunHooks(FramePhase phase) {
    // A hook may itself cause another run. Only the outermost call compacts or inserts, because
    // either would invalidate the iterators of the loops still active.
    bool outer = !runningHooks_;
    runningHooks_ = true;
    auto first = std::lower_bound(hooks_.begin(), hooks_.end(), phase,
                                  [](const Hook& h, FramePhase p) { return h.phase < p; });
    for (auto it = first; it != hooks_.end() && it->phase == phase; ++it)
        if (!it->removed && it->fn) it->fn();
    if (!outer) return;
    runningHooks_ = false;
    std::erase_if(hooks_, [](const Hook& h) { return h.removed; });
    auto added = std::move(addedWhileRunning_);
    addedWhileRunning_.clear();
    // Merged once the phase is over, so a hook added during BeforeFrame for Render still runs in
    // the same frame.
    for (auto& h : added)
        if (!h.removed) InsertHook(std::move(h));
}

void Engine::Tick(double realSeconds) {
    double raw = settings_.deterministic ? settings_.frameTime : realSeconds;
    // A negative time counts as zero and a long stall is cut to maximumDeltaTime, which also
    // bounds the fixed steps to catch up on.
    float unscaled = static_cast<float>(std::clamp(raw, 0.0, static_cast<double>(time_.maximumDeltaTime)));
    time_.unscaledDeltaTime = unscaled;
    time_.deltaTime = unscaled * time_.timeScale;
    time_.unscaledTime += unscaled;
    time_.time += time_.deltaTime;
    time_.frameCount++;

    RunHooks(FramePhase::BeforeFrame);
    mainThread_.Drain();
    scenes_->ForEachScene([](Scene& s) { s.RunStarts(); });

    // Uses scaled time, so a timeScale of 0 adds nothing and fixed steps cease.
    time_.fixedAccumulator += time_.deltaTime;
    const double step = time_.fixedDeltaTime;
    // With a step of 0.02, a frame of 0.05 runs two steps and carries 0.01 over. The small
    // tolerance keeps rounding from delaying a step that is due.
    while (time_.fixedAccumulator + 1e-7 >= step) {
        time_.fixedAccumulator -= step;
        time_.fixedTime += step;
        time_.fixedStepCount++;
        time_.inFixedStep = true;
        scenes_->ForEachScene([](Scene& s) { s.RunFixedUpdate(); });
        RunHooks(FramePhase::Physics);
        routines_.ResumeFixedStep(time_.fixedStepCount);
        time_.inFixedStep = false;
    }
    // A step taken on the tolerance can leave a tiny negative remainder.
    if (time_.fixedAccumulator < 0) time_.fixedAccumulator = 0;
    RunHooks(FramePhase::AfterFixedSteps);

    // Repeated because fixed steps and their hooks may have enabled components, which need Start
    // before their first Update.
    scenes_->ForEachScene([](Scene& s) { s.RunStarts(); });
    scenes_->ForEachScene([](Scene& s) { s.RunUpdate(); });
    routines_.ResumeFrame(time_.frameCount, time_.time, time_.unscaledTime);
    RunHooks(FramePhase::AfterRoutines);
    scenes_->ForEachScene([](Scene& s) { s.RunLateUpdate(); });
    RunHooks(FramePhase::Camera);
    RunHooks(FramePhase::Render);
    RunHooks(FramePhase::EndOfFrame);
    // An OnDestroy in the active scene may destroy a kept object, which the persistent scene
    // flushed already: go round again so nothing destroyed this frame outlives it.
    for (int round = 0; round < 4; ++round) {
        bool pending = false;
        // The round limit stops OnDestroy calls that keep destroying more from holding the frame;
        // what is left stays pending for the next one.
        scenes_->ForEachScene([&](Scene& s) { pending = pending || s.HasPendingDestruction(); });
        if (!pending) break;
        scenes_->ForEachScene([](Scene& s) { s.FlushDestroyed(); });
    }
    scenes_->ProcessLoads();
}

void Engine::RunFrames(int n) {
    // The quit flag is read between frames, so a frame in progress completes.
    for (int i = 0; i < n && !quitRequested_; ++i) Tick(settings_.frameTime);
}

void Engine::RunSeconds(double seconds) {
    // Rounds to the nearest whole frame: half a second at 1/60 gives 30.
    int frames = static_cast<int>(seconds / settings_.frameTime + 0.5);
    RunFrames(frames);
}

void Destroy(GameObject* object) {
    if (object) object->scene()->Destroy(object);
}
void Destroy(Component* component) {
    // A component without an object has no scene, and the request is dropped.
    if (component && component->scene()) component->scene()->Destroy(component);
}
void DontDestroyOnLoad(GameObject* object) {
    if (object) object->scene()->engine().scenes().DontDestroyOnLoad(object);
}

}  // namespace rb
