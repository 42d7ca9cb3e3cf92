/*
 * Checks how routines start, wait, nest and stop. StartRoutine runs the body up to its first real
 * wait, and later frames resume it in the routine phase, or inside a fixed step for NextFixedStep.
 * A routine belongs to the component that started it and ends with it, so the tests start theirs
 * on a Host, run frames, change something and then look at counters and handles. World supplies
 * the engine, scene and host.
 */
#include <gtest/gtest.h>

#include "core/CoreTestSupport.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

using rbtest::Host;

namespace {

struct World : rbtest::World {
    // The base class is built first, so the scene already exists when this initializer uses it.
    Host* host = scene.CreateObject("host")->AddComponent<Host>();
};

// The coroutine keeps its own copy of the seconds but only a reference to the vector, which must
// therefore live for as long as the routine can still be resumed.
rb::Routine ScaledWait(float s, std::vector<uint64_t>& doneAt) {
    co_await rb::WaitForSeconds(s);
    doneAt.push_back(rb::Time::frameCount());
}
rb::Routine RealWait(float s, std::vector<uint64_t>& doneAt) {
    co_await rb::WaitForSecondsRealtime(s);
    doneAt.push_back(rb::Time::frameCount());
}
rb::Routine CountFrames(int& n) {
    for (;;) {
        co_await rb::NextFrame{};
        ++n;
    }
}
rb::Routine CountFixedSteps(int& n, bool& insideStep) {
    for (;;) {
        co_await rb::NextFixedStep{};
        // Overwritten at each resume, so a test reads the state of the latest one only.
        insideStep = rb::Engine::Current()->time().inFixedStep;
        ++n;
    }
}

}  // namespace

TEST(Routines, ScaledWaitsHoldWhileTheGameIsPausedAndRealTimeWaitsRun) {
    World w;
    std::vector<uint64_t> scaled, real;
    w.host->StartRoutine(ScaledWait(0.5f, scaled));
    w.host->StartRoutine(RealWait(0.5f, real));
    rb::Time::SetTimeScale(0.0f);
    // These are two seconds of real time, so the realtime wait of 0.5 s ends near frame 30 even
    // though scaled time stands still.
    w.engine.RunFrames(120);
    EXPECT_TRUE(scaled.empty()) << "a scaled wait must hold at time scale 0";
    ASSERT_EQ(real.size(), 1u);
    EXPECT_NEAR(static_cast<double>(real[0]), 30.0, 1.0);

    rb::Time::SetTimeScale(1.0f);
    w.engine.RunFrames(40);
    ASSERT_EQ(scaled.size(), 1u);
    // The pause lasted through frame 120 and the whole wait was still owed: 0.5 s is 30 frames,
    // which gives 150.
    EXPECT_NEAR(static_cast<double>(scaled[0]), 150.0, 1.0) << "resumes half a second after the pause ends";
}

TEST(Routines, WaitsLastTheirLength) {
    struct Case {
        float seconds;
        float timeScale;
        double expectedFrame;  // 60 frames per second from frame 0
    };
    // The expected frame is seconds / scale × 60, so 0.5 s at half speed ends near frame 60. The
    // exception is the zero wait, put at frame 1. One frame of tolerance covers rounding in the
    // summed frame times.
    const Case cases[] = {{0.0f, 1.0f, 1}, {0.25f, 1.0f, 15}, {1.0f, 1.0f, 60}, {1.0f, 2.0f, 30}, {0.5f, 0.5f, 60}};
    for (const Case& c : cases) {
        World w;
        std::vector<uint64_t> done;
        rb::Time::SetTimeScale(c.timeScale);
        w.host->StartRoutine(ScaledWait(c.seconds, done));
        w.engine.RunFrames(200);
        ASSERT_EQ(done.size(), 1u) << c.seconds << "s at scale " << c.timeScale;
        EXPECT_NEAR(static_cast<double>(done[0]), c.expectedFrame, 1.0) << c.seconds << "s at scale " << c.timeScale;
    }
}

TEST(Routines, WaitUntilAndWaitWhileResumeInTheFrameTheConditionChanges) {
    World w;
    bool open = false;
    uint64_t untilFrame = 0, whileFrame = 0;
    // A coroutine made from a lambda reads its captures through the lambda object and does not
    // copy them. The lambda is therefore kept in a named variable; starting a temporary one would
    // leave the routine with dangling captures after its first wait.
    auto until = [&]() -> rb::Routine {
        co_await rb::WaitUntil([&] { return open; });
        untilFrame = rb::Time::frameCount();
    };
    auto whileClosed = [&]() -> rb::Routine {
        co_await rb::WaitWhile([&] { return !open; });
        whileFrame = rb::Time::frameCount();
    };
    w.host->StartRoutine(until());
    w.host->StartRoutine(whileClosed());
    w.engine.RunFrames(10);
    EXPECT_EQ(untilFrame, 0u);
    EXPECT_EQ(whileFrame, 0u);
    // Opened at the start of frame 12: both resume in that frame's routine phase.
    w.engine.AddHook(rb::FramePhase::BeforeFrame, [&] { if (rb::Time::frameCount() == 12) open = true; });
    // Covers frames 11 to 15, so the condition changes with frames to spare on both sides and a
    // late resume would show as 13 or more.
    w.engine.RunFrames(5);
    EXPECT_EQ(untilFrame, 12u);
    EXPECT_EQ(whileFrame, 12u);
}

TEST(Routines, ConditionAlreadyTrueDoesNotWait) {
    World w;
    int reached = 0;
    auto r = [&]() -> rb::Routine {
        co_await rb::WaitUntil([] { return true; });
        co_await rb::WaitWhile([] { return false; });
        reached = 1;
    };
    auto handle = w.host->StartRoutine(r());
    // No frame has run: neither wait suspends, so the body finishes inside StartRoutine and the
    // returned handle is already over.
    EXPECT_EQ(reached, 1);
    EXPECT_FALSE(handle.IsRunning());
}

TEST(Routines, NextFrameAndNextFixedStep) {
    rb::Engine engine({.deterministic = true, .frameTime = 0.04f});  // two fixed steps a frame
    auto& scene = engine.scenes().CreateEmptyActiveScene();
    auto* host = scene.CreateObject("h")->AddComponent<Host>();
    int frames = 0, steps = 0;
    bool insideStep = false;
    host->StartRoutine(CountFrames(frames));
    host->StartRoutine(CountFixedSteps(steps, insideStep));
    EXPECT_EQ(frames, 0) << "starting runs only to the first wait";
    engine.RunFrames(5);
    EXPECT_EQ(frames, 5);
    EXPECT_EQ(steps, 10);
    EXPECT_TRUE(insideStep);
}

TEST(Routines, NestedRoutineRunsAsAChildAndTheParentGoesOnWhenItEnds) {
    World w;
    std::vector<std::string> log;
    auto child = [&](int frames) -> rb::Routine {
        log.push_back("child start " + std::to_string(rb::Time::frameCount()));
        for (int i = 0; i < frames; ++i) co_await rb::NextFrame{};
        log.push_back("child end " + std::to_string(rb::Time::frameCount()));
    };
    auto parent = [&]() -> rb::Routine {
        // The child starts inside the parent's own start, hence "child start 0". Its three waits
        // end in frame 3, and the parent goes on in that same frame instead of losing one.
        co_await child(3);
        log.push_back("parent after " + std::to_string(rb::Time::frameCount()));
        co_await child(0);  // ends at once: no frame is lost
        log.push_back("parent done " + std::to_string(rb::Time::frameCount()));
    };
    auto handle = w.host->StartRoutine(parent());
    w.engine.RunFrames(6);
    EXPECT_EQ(log, (std::vector<std::string>{"child start 0", "child end 3", "parent after 3", "child start 3",
                                             "child end 3", "parent done 3"}));
    EXPECT_FALSE(handle.IsRunning());
}

TEST(Routines, StoppingAParentStopsTheChildItWaitsOn) {
    // Declared before the World so that it outlives the Recorder, which is handed a reference to
    // it.
    rbtest::Journal journal;
    World w;
    int childTicks = 0;
    bool parentResumed = false;
    auto child = [&]() -> rb::Routine {
        for (;;) {
            co_await rb::NextFrame{};
            ++childTicks;
        }
    };
    auto parent = [&]() -> rb::Routine {
        co_await child();
        parentResumed = true;
    };
    auto handle = w.host->StartRoutine(parent());
    w.engine.RunFrames(3);
    EXPECT_EQ(childTicks, 3);
    // Stopped from Update, before the routine phase of the same frame.
    auto* stopper = w.scene.CreateObject("stopper")->AddComponent<rbtest::Recorder>(journal, "s");
    // Update comes before the routine phase, so the stop in frame 4 must already prevent that
    // frame's tick. The callback also runs in frames 5 and 6, with a handle that has ended.
    stopper->onUpdate = [&](rbtest::Recorder&) { w.host->StopRoutine(handle); };
    w.engine.RunFrames(3);
    EXPECT_EQ(childTicks, 3) << "the child must not tick once its parent is stopped";
    EXPECT_FALSE(parentResumed);
    EXPECT_FALSE(handle.IsRunning());
    // Neither the parent nor the child it waited on is left behind in the scheduler.
    EXPECT_EQ(w.engine.routines().Count(), 0u);
}

TEST(Routines, RoutinesEndWithTheirOwner) {
    struct Case {
        const char* name;
        // Gets the World as an argument because each case is run against a new one.
        std::function<void(World&)> end;
        bool keepsRunning;
        int ticks;  // of 5 frames, 2 before the change
    };
    const Case cases[] = {
        {"StopAllRoutines", [](World& w) { w.host->StopAllRoutines(); }, false, 2},
        // Destruction is deferred, so the routines still run in the frame that destroys.
        {"owner destroyed", [](World& w) { rb::Destroy(w.host); }, false, 3},
        {"object destroyed", [](World& w) { rb::Destroy(w.host->gameObject()); }, false, 3},
        {"object deactivated", [](World& w) { w.host->gameObject()->SetActive(false); }, false, 2},
        {"parent deactivated", [](World& w) {
             auto* p = w.scene.CreateObject("p");
             // The host's own active flag is untouched; it becomes inactive only through its new
             // parent, and that alone has to end the routines.
             w.host->gameObject()->SetParent(p);
             p->SetActive(false);
         }, false, 2},
        {"component disabled", [](World& w) { w.host->SetEnabled(false); }, true, 5},
    };
    for (const Case& c : cases) {
        World w;
        // Two routines on one host show that a change ends all of them and not just the first one
        // found.
        int a = 0, b = 0;
        auto ha = w.host->StartRoutine(CountFrames(a));
        auto hb = w.host->StartRoutine(CountFrames(b));
        w.engine.RunFrames(2);
        c.end(w);
        w.engine.RunFrames(3);
        // By now the host may be destroyed, so a handle has to give its answer without a living
        // owner.
        EXPECT_EQ(ha.IsRunning(), c.keepsRunning) << c.name;
        EXPECT_EQ(hb.IsRunning(), c.keepsRunning) << c.name;
        EXPECT_EQ(a, c.ticks) << c.name;
        EXPECT_EQ(b, a) << c.name;
    }
}

TEST(Routines, StopRoutineStopsOnlyThatOne) {
    World w;
    int a = 0, b = 0;
    auto ha = w.host->StartRoutine(CountFrames(a));
    w.host->StartRoutine(CountFrames(b));
    w.engine.RunFrames(2);
    w.host->StopRoutine(ha);
    EXPECT_FALSE(ha.IsRunning());
    w.engine.RunFrames(2);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 4);
    w.host->StopRoutine(ha);  // stopping twice is harmless
    w.host->StopRoutine({});
}

TEST(Routines, ARoutineMayStopItselfAndStartOthers) {
    World w;
    int spawnedTicks = 0;
    // Assigned only when StartRoutine returns. The routine waits one frame before reading it, so
    // the handle is valid by then.
    rb::RoutineHandle self;
    bool afterStop = false;
    auto r = [&]() -> rb::Routine {
        co_await rb::NextFrame{};
        w.host->StartRoutine(CountFrames(spawnedTicks));
        // The body is still executing here, so it carries on to the next wait and is simply never
        // resumed from it.
        w.host->StopRoutine(self);
        co_await rb::NextFrame{};
        afterStop = true;
    };
    self = w.host->StartRoutine(r());
    w.engine.RunFrames(4);
    EXPECT_FALSE(afterStop);
    EXPECT_FALSE(self.IsRunning());
    // Started in frame 1, the new routine first waits for frame 2 and so ticks in frames 2, 3 and
    // 4.
    EXPECT_EQ(spawnedTicks, 3);
}

TEST(Routines, StartingOnAnInactiveObjectIsRefused) {
    World w;
    rb::ScopedLogCapture log;
    w.host->gameObject()->SetActive(false);
    int n = 0;
    auto h = w.host->StartRoutine(CountFrames(n));
    EXPECT_FALSE(h.IsRunning());
    EXPECT_TRUE(log.Contains("StartRoutine refused"));
    // A refused routine is not kept for later, so waking the object does not start it and n stays
    // 0.
    w.host->gameObject()->SetActive(true);
    w.engine.RunFrames(2);
    EXPECT_EQ(n, 0);
}

TEST(Routines, StoppingUsesTheOwnersEngine) {
    World w;
    int n = 0;
    auto h = w.host->StartRoutine(CountFrames(n));
    {
        // While this engine lives it is the current one. A stop that asked the current engine, not
        // the host's own, would find nothing and leave the routine running.
        rb::Engine other({.deterministic = true});  // newer engine alive at the same time
        w.host->StopAllRoutines();
    }
    EXPECT_FALSE(h.IsRunning());
    w.engine.RunFrames(2);
    EXPECT_EQ(n, 0);
}

TEST(Routines, CleanupInAStoppedRoutineMayStartAnother) {
    World w;
    int followUps = 0;
    // A guard whose destructor starts a routine: it runs while the stopped routine is torn down.
    struct Guard {
        Host* host;
        int* ticks;
        // Runs from within StopRoutine, so the set of routines grows while one is being removed
        // from it.
        ~Guard() { host->StartRoutine(CountFrames(*ticks)); }
    };
    auto guarded = [&]() -> rb::Routine {
        // Built during StartRoutine, as the body runs up to its first wait, so each of the eight
        // routines holds a live guard before it is stopped.
        Guard g{w.host, &followUps};
        for (;;) co_await rb::NextFrame{};
    };
    std::vector<rb::RoutineHandle> handles;
    for (int i = 0; i < 8; ++i) handles.push_back(w.host->StartRoutine(guarded()));
    w.engine.RunFrames(1);
    for (auto& h : handles) w.host->StopRoutine(h);
    w.engine.RunFrames(3);
    EXPECT_EQ(w.engine.routines().Count(), 8u) << "the eight follow-ups run on";
    // Three frames could give up to 24 ticks; only two per follow-up are demanded, so the exact
    // frame of the first tick is left open.
    EXPECT_GE(followUps, 8 * 2);
}
