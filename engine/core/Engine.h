#pragma once
// The frame loop. One frame, in this order:
//   1. FramePhase::BeforeFrame hooks (input), then work posted from other threads runs
//      (MainThreadQueue)
//   2. Start for components enabled since the last frame
//   3. fixed steps, as many as the scaled time owes, each:
//        FixedUpdate -> FramePhase::Physics hooks (step, then contact callbacks) -> routines
//        waiting for NextFixedStep
//      then FramePhase::AfterFixedSteps hooks, once a frame even when no step ran (bodies
//      drawn between steps take their in-between pose here)
//      (then Start for components added during the fixed steps)
//   4. Update
//   5. routines resume (scaled waits hold while the time scale is 0, real-time waits run)
//   6. FramePhase::AfterRoutines hooks (tweens)
//   7. LateUpdate
//   8. FramePhase::Camera hooks
//   9. FramePhase::Render hooks (drawing, visibility calls)
//  10. FramePhase::EndOfFrame hooks, deferred destruction, then pending scene switches
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

namespace rb {

enum class FramePhase { BeforeFrame, Physics, AfterRoutines, Camera, Render, EndOfFrame, AfterFixedSteps };

struct EngineSettings {
    bool deterministic = false;             // every frame lasts frameTime, whatever the wall clock says
    float frameTime = 1.0f / 60.0f;         // s, used in deterministic mode
    uint64_t seed = 0x5eed;                 // random seed
    float fixedDeltaTime = 0.02f;           // s
    float maximumDeltaTime = 1.0f / 3.0f;   // s
    // Moving bodies show the pose between their last two physics steps for the rest of the frame,
    // so motion is smooth at any refresh rate; physics itself is unchanged. For players' runs in
    // a window; deterministic runs keep the stepped poses.
    bool interpolateBodies = false;
};

class Engine {
public:
    explicit Engine(EngineSettings settings = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The newest engine alive (tests make their own; the app has one).
    static Engine* Current();

    const EngineSettings& settings() const { return settings_; }
    SceneManager& scenes() { return *scenes_; }
    TimeState& time() { return time_; }
    RoutineScheduler& routines() { return routines_; }
    MainThreadQueue& mainThread() { return mainThread_; }
    RandomGenerator& random() { return random_; }
    const IClock& clock() const { return *clock_; }
    void SetClock(std::shared_ptr<IClock> clock);

    // Runs one frame of realSeconds (ignored in deterministic mode).
    void Tick(double realSeconds);
    // Runs n frames of the deterministic frame time.
    void RunFrames(int n);
    void RunSeconds(double seconds);

    using HookId = uint32_t;
    HookId AddHook(FramePhase phase, std::function<void()> hook, int order = 0);
    void RemoveHook(HookId id);

    void Quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

private:
    struct Hook {
        HookId id;
        FramePhase phase;
        int order;
        std::function<void()> fn;
        bool removed = false;
    };
    void RunHooks(FramePhase phase);
    void InsertHook(Hook hook);

    EngineSettings settings_;
    TimeState time_;
    RoutineScheduler routines_;
    MainThreadQueue mainThread_;
    RandomGenerator random_;
    std::shared_ptr<IClock> clock_;
    std::vector<Hook> hooks_;
    std::vector<Hook> addedWhileRunning_;  // joins hooks_ once the running phase is over
    bool runningHooks_ = false;
    HookId nextHook_ = 0;
    bool quitRequested_ = false;
    std::unique_ptr<SceneManager> scenes_;
};

// Shorthands for game code.
void Destroy(GameObject* object);
void Destroy(Component* component);
void DontDestroyOnLoad(GameObject* object);

}  // namespace rb
