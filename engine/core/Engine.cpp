#include "engine/core/Engine.h"

#include <algorithm>

namespace rb {
namespace {
Engine* g_current = nullptr;
}

Engine::Engine(EngineSettings settings) : settings_(settings), random_(settings.seed) {
    previous_ = g_current;
    g_current = this;
    time_.fixedDeltaTime = settings_.fixedDeltaTime;
    time_.maximumDeltaTime = settings_.maximumDeltaTime;
    clock_ = std::make_shared<SystemClock>();
    scenes_ = std::make_unique<SceneManager>(*this);
}

Engine::~Engine() {
    routines_.StopEverything();
    scenes_.reset();
    routines_.StopEverything();
    if (g_current == this) g_current = previous_;
}

Engine* Engine::Current() { return g_current; }

void Engine::SetClock(std::shared_ptr<IClock> clock) {
    if (clock) clock_ = std::move(clock);
}

Engine::HookId Engine::AddHook(FramePhase phase, std::function<void()> hook, int order) {
    HookId id = ++nextHook_;
    Hook h{id, phase, order, std::move(hook)};
    auto pos = std::upper_bound(hooks_.begin(), hooks_.end(), h, [](const Hook& a, const Hook& b) {
        return a.phase != b.phase ? a.phase < b.phase : a.order < b.order;
    });
    hooks_.insert(pos, std::move(h));
    return id;
}

void Engine::RemoveHook(HookId id) {
    for (auto& h : hooks_)
        if (h.id == id) h.fn = nullptr;
}

void Engine::RunHooks(FramePhase phase) {
    for (size_t i = 0; i < hooks_.size(); ++i) {
        if (hooks_[i].phase != phase || !hooks_[i].fn) continue;
        auto fn = hooks_[i].fn;  // the hook may add or remove hooks
        fn();
    }
}

void Engine::Tick(double realSeconds) {
    double raw = settings_.deterministic ? settings_.frameTime : realSeconds;
    float unscaled = static_cast<float>(std::clamp(raw, 0.0, static_cast<double>(time_.maximumDeltaTime)));
    time_.unscaledDeltaTime = unscaled;
    time_.deltaTime = unscaled * time_.timeScale;
    time_.unscaledTime += unscaled;
    time_.time += time_.deltaTime;
    time_.frameCount++;

    RunHooks(FramePhase::BeforeFrame);
    mainThread_.Drain();
    scenes_->ForEachScene([](Scene& s) { s.RunStarts(); });

    time_.fixedAccumulator += time_.deltaTime;
    const double step = time_.fixedDeltaTime;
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
    if (time_.fixedAccumulator < 0) time_.fixedAccumulator = 0;

    scenes_->ForEachScene([](Scene& s) { s.RunStarts(); });
    scenes_->ForEachScene([](Scene& s) { s.RunUpdate(); });
    routines_.ResumeFrame(time_.frameCount, time_.time, time_.unscaledTime);
    RunHooks(FramePhase::AfterRoutines);
    scenes_->ForEachScene([](Scene& s) { s.RunLateUpdate(); });
    RunHooks(FramePhase::Camera);
    RunHooks(FramePhase::Render);
    RunHooks(FramePhase::EndOfFrame);
    scenes_->ForEachScene([](Scene& s) { s.FlushDestroyed(); });
    std::erase_if(hooks_, [](const Hook& h) { return !h.fn; });
    scenes_->ProcessLoads();
}

void Engine::RunFrames(int n) {
    for (int i = 0; i < n && !quitRequested_; ++i) Tick(settings_.frameTime);
}

void Engine::RunSeconds(double seconds) {
    int frames = static_cast<int>(seconds / settings_.frameTime + 0.5);
    RunFrames(frames);
}

void Destroy(GameObject* object) {
    if (object) object->scene()->Destroy(object);
}
void Destroy(Component* component) {
    if (component && component->scene()) component->scene()->Destroy(component);
}
void DontDestroyOnLoad(GameObject* object) {
    if (object) object->scene()->engine().scenes().DontDestroyOnLoad(object);
}

}  // namespace rb
