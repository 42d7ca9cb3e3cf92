/*
 * Runs the engine for a few frames and checks which phase, component callback, hook, posted job or
 * routine comes when, and what the clock reads meanwhile. Code under test notes its turn in a
 * Journal or a local counter, and the test compares those notes once the frames are done. Hooks go
 * in before the frames that should call them. The static rb::Time calls act on the engine just
 * built, so a test sets the scale only after making its engine and reads the results while that
 * engine still lives.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/CoreTestSupport.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

using rbtest::Journal;
using rbtest::Recorder;

namespace {

// Routine that notes each resume in the routine phase.
rb::Routine EveryFrame(Journal& j) {
    // Starting the routine runs it only up to the wait, so the first note comes from the first
    // frame's routine phase and not from StartRoutine.
    for (;;) {
        co_await rb::NextFrame{};
        j.Add("routine");
    }
}

// Resumes once per fixed step, after that step's Physics hooks, so a frame that owes two steps
// gives two notes.
rb::Routine EveryFixedStep(Journal& j) {
    for (;;) {
        co_await rb::NextFixedStep{};
        j.Add("fixed routine");
    }
}

// Shows when a deferred destruction is really carried out. It keeps a bare pointer, so the journal
// must outlive the component.
class Doomed : public rb::Component {
public:
    explicit Doomed(Journal& j) : j_(&j) {}
    void OnDestroy() override { j_->Add("destroyed"); }
    Journal* j_;
};

}  // namespace

// Two fixed steps per frame, so the per-step part of the order shows twice.
TEST(FrameOrder, OneFrameRunsEveryPhaseInTheWrittenOrder) {
    // Declared before the engine and so destroyed after it, because components and hooks refer to
    // it until the engine is gone.
    Journal j;
    rb::Engine engine({.deterministic = true, .frameTime = 0.04f});
    rb::Scene& scene = engine.scenes().CreateEmptyActiveScene();
    auto* go = scene.CreateObject("probe");
    auto* rec = go->AddComponent<Recorder>(j, "c");
    auto* doomedObj = scene.CreateObject("doomed");
    doomedObj->AddComponent<Doomed>(j);
    // Added first but with order 1, so it runs after the hook of order 0 below: within a phase the
    // order number decides, not the order of the calls.
    engine.AddHook(rb::FramePhase::Physics, [&] { j.Add("contacts"); }, 1);
    engine.AddHook(rb::FramePhase::Physics, [&] { j.Add("step"); }, 0);
    engine.AddHook(rb::FramePhase::AfterRoutines, [&] { j.Add("tweens"); });
    engine.AddHook(rb::FramePhase::Camera, [&] { j.Add("camera"); });
    engine.AddHook(rb::FramePhase::Render, [&] { j.Add("render"); });
    engine.AddHook(rb::FramePhase::BeforeFrame, [&] { j.Add("before"); });
    engine.AddHook(rb::FramePhase::EndOfFrame, [&] { j.Add("end"); });
    engine.mainThread().Post([&] { j.Add("posted"); });
    rec->StartRoutine(EveryFrame(j));
    rec->StartRoutine(EveryFixedStep(j));

    engine.RunFrames(1);
    // Start is held back until the frame, after posted work but ahead of the first fixed step,
    // while Awake comes before even the BeforeFrame hook.
    const std::vector<std::string> first = {
        "c.Awake", "c.OnEnable", "before", "posted", "c.Start",
        "c.FixedUpdate", "step", "contacts", "fixed routine", "c.FixedUpdate", "step", "contacts", "fixed routine",
        "c.Update", "routine", "tweens", "c.LateUpdate", "camera", "render", "end"};
    EXPECT_EQ(j.lines, first);

    j.Clear();
    // Destroy is called in Update, yet "destroyed" is expected after "end": the object lasts
    // through the rest of the frame, EndOfFrame hooks included.
    rec->onUpdate = [&](Recorder&) { rb::Destroy(doomedObj); };
    engine.RunFrames(1);
    const std::vector<std::string> second = {
        "before", "c.FixedUpdate", "step", "contacts", "fixed routine", "c.FixedUpdate", "step", "contacts",
        "fixed routine", "c.Update", "routine", "tweens", "c.LateUpdate", "camera", "render", "end", "destroyed"};
    EXPECT_EQ(j.lines, second);
}

TEST(FrameOrder, FixedStepsFollowScaledTime) {
    struct Case {
        float frameTime;
        float timeScale;
        int frames;
        uint64_t expectedSteps;
    };
    // 0.02 s steps: 60 frames of 1/60 s owe 50 steps; half speed owes half; a pause owes none.
    const Case cases[] = {
        {1.0f / 60.0f, 1.0f, 60, 50},
        {1.0f / 60.0f, 0.5f, 60, 25},
        {1.0f / 60.0f, 0.0f, 60, 0},
        {0.04f, 1.0f, 10, 20},
    };
    for (const Case& c : cases) {
        rb::Engine engine({.deterministic = true, .frameTime = c.frameTime});
        engine.scenes().CreateEmptyActiveScene();
        rb::Time::SetTimeScale(c.timeScale);
        engine.RunFrames(c.frames);
        EXPECT_EQ(engine.time().fixedStepCount, c.expectedSteps)
            << "frame " << c.frameTime << " scale " << c.timeScale;
        // Unscaled time ignores the scale: the paused case still reaches 60 × 1/60 = 1 s here,
        // while the scaled time below stays at 0.
        EXPECT_NEAR(engine.time().unscaledTime, c.frameTime * c.frames, 1e-4);
        EXPECT_NEAR(engine.time().time, c.frameTime * c.frames * c.timeScale, 1e-4);
    }
}

// The same call gives two answers within a frame: the step length in the Physics phase and the
// frame length, about 0.0333 s, by the time of Render.
TEST(FrameOrder, DeltaTimeReadsTheFixedStepInsideFixedUpdate) {
    rb::Engine engine({.deterministic = true, .frameTime = 1.0f / 30.0f});
    engine.scenes().CreateEmptyActiveScene();
    std::vector<float> seen;
    engine.AddHook(rb::FramePhase::Physics, [&] { seen.push_back(rb::Time::deltaTime()); });
    float frameDelta = 0;
    engine.AddHook(rb::FramePhase::Render, [&] { frameDelta = rb::Time::deltaTime(); });
    engine.RunFrames(3);
    // Without this check the loop below would pass even if no step had run.
    ASSERT_FALSE(seen.empty());
    for (float d : seen) EXPECT_FLOAT_EQ(d, 0.02f);
    EXPECT_FLOAT_EQ(frameDelta, 1.0f / 30.0f);
}

TEST(FrameOrder, LongFramesAreClampedToTheMaximumDeltaTime) {
    rb::Engine engine;  // real-time mode: Tick takes the wall-clock frame length
    engine.scenes().CreateEmptyActiveScene();
    engine.Tick(5.0);
    EXPECT_FLOAT_EQ(engine.time().deltaTime, engine.time().maximumDeltaTime);
    // A negative frame length counts as zero, so time cannot run backwards.
    engine.Tick(-1.0);
    EXPECT_FLOAT_EQ(engine.time().deltaTime, 0.0f);
}

TEST(FrameOrder, NonFiniteTimeScaleIsIgnored) {
    rb::Engine engine({.deterministic = true});
    engine.scenes().CreateEmptyActiveScene();
    rb::Time::SetTimeScale(0.5f);
    // NaN and infinity are dropped and leave 0.5 in place, whereas the finite -3 further down is
    // accepted and raised to 0.
    rb::Time::SetTimeScale(std::numeric_limits<float>::quiet_NaN());
    rb::Time::SetTimeScale(std::numeric_limits<float>::infinity());
    EXPECT_FLOAT_EQ(rb::Time::timeScale(), 0.5f);
    rb::Time::SetTimeScale(-3.0f);
    EXPECT_FLOAT_EQ(rb::Time::timeScale(), 0.0f);
    engine.RunFrames(10);
    // A NaN that got into the running time would stay there, since adding anything to NaN gives
    // NaN again.
    EXPECT_TRUE(std::isfinite(engine.time().time));
}

TEST(FrameOrder, HooksChangedWhileRunningTakeEffectSafely) {
    rb::Engine engine({.deterministic = true});
    engine.scenes().CreateEmptyActiveScene();
    Journal j;
    // Declared ahead of the hook that uses it: the lambda holds a reference and reads the id only
    // when it runs, after AddHook has returned it.
    rb::Engine::HookId self = 0;
    // Adds a hook of an earlier phase while running: the running phase must not repeat a hook.
    engine.AddHook(rb::FramePhase::Camera, [&] {
        j.Add("camera");
        // The count is 1 only on the first run, so later frames do not add further copies.
        if (j.Count("camera") == 1) engine.AddHook(rb::FramePhase::BeforeFrame, [&] { j.Add("late-added"); });
    });
    engine.AddHook(rb::FramePhase::Camera, [&] { j.Add("camera2"); }, 5);
    self = engine.AddHook(rb::FramePhase::Render, [&] {
        j.Add("once");
        engine.RemoveHook(self);  // a hook may remove itself
    });
    engine.RunFrames(1);
    EXPECT_EQ(j.Count("camera"), 1);
    EXPECT_EQ(j.Count("camera2"), 1);
    // BeforeFrame had already passed in frame 1 when the hook was added, so it first runs in frame
    // 2 and has run twice after frame 3.
    EXPECT_EQ(j.Count("late-added"), 0);
    engine.RunFrames(2);
    EXPECT_EQ(j.Count("camera"), 3);
    EXPECT_EQ(j.Count("late-added"), 2);
    EXPECT_EQ(j.Count("once"), 1);
}

TEST(FrameOrder, RemovedHookIsNotCalled) {
    rb::Engine engine({.deterministic = true});
    engine.scenes().CreateEmptyActiveScene();
    int calls = 0;
    auto id = engine.AddHook(rb::FramePhase::AfterRoutines, [&] { ++calls; });
    engine.RunFrames(2);
    engine.RemoveHook(id);
    engine.RunFrames(2);
    EXPECT_EQ(calls, 2);
}

// The newest engine is the current one. Ending the older one must not clear that, and only the end
// of the current engine leaves null.
TEST(FrameOrder, CurrentEngineSurvivesEnginesEndingOutOfOrder) {
    auto first = std::make_unique<rb::Engine>();
    auto second = std::make_unique<rb::Engine>();
    EXPECT_EQ(rb::Engine::Current(), second.get());
    first.reset();
    EXPECT_EQ(rb::Engine::Current(), second.get());
    second.reset();
    EXPECT_EQ(rb::Engine::Current(), nullptr);
}
