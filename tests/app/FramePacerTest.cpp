/*
 * Compares a table of run settings with the frame length and the wait they should lead to, then
 * follows one deadline keeper through three frames. The table gives the same PacingFacts to
 * FrameInterval and LoopWaits. The deadline test keeps one object throughout, since each answer
 * depends on the one before. Every time is passed in, so nothing here sleeps or reads a clock.
 */
#include "app/FramePacer.h"

#include <gtest/gtest.h>

namespace rb::app {
namespace {

TEST(FramePacer, EachKindOfRunWaitsAsItShould) {
    struct Case {
        const char* name;
        PacingFacts facts;
        // Tells a display that really holds the loop from one that doesn't: with vsync at 60 Hz, a
        // frame of 0.002 s came back well before 1/60 s, so the loop must wait itself.
        double frameSeconds;  // how long the frame took, presenting included
        double interval;
        bool waits;
    };
    const Case cases[] = {
        {"headless replay: as fast as it can", {.window = false, .deterministic = true}, 0.001, 0, false},
        {"headless play: as fast as it can", {.window = false, .targetFrameRate = 300}, 0.001, 0, false},
        {"replay in a window: the game's frame rate", {.deterministic = true, .frameTime = 1.0 / 60, .vsync = true,
                                                      .refreshHz = 144}, 0.007, 1.0 / 60, true},
        {"vsync at 144 Hz: the display paces", {.vsync = true, .refreshHz = 144, .targetFrameRate = 300}, 1.0 / 144,
         1.0 / 144, false},
        {"vsync at 90 Hz: the display paces", {.vsync = true, .refreshHz = 90, .targetFrameRate = 300}, 1.0 / 90,
         1.0 / 90, false},
        {"vsync not held by the display: the loop waits", {.vsync = true, .refreshHz = 60, .targetFrameRate = 300},
         0.002, 1.0 / 60, true},
        {"vsync with a target below the refresh", {.vsync = true, .refreshHz = 120, .targetFrameRate = 30}, 1.0 / 120,
         1.0 / 30, true},
        {"no vsync: sleeps to the target", {.vsync = false, .refreshHz = 60, .targetFrameRate = 300}, 0.001,
         1.0 / 300, true},
        {"no vsync, no target: the refresh", {.vsync = false, .refreshHz = 75}, 0.001, 1.0 / 75, true},
        {"nothing known: 60 frames a second", {}, 0.001, 1.0 / 60, true},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(FrameInterval(c.facts), c.interval, 1e-9) << c.name;
        EXPECT_EQ(LoopWaits(c.facts, c.frameSeconds), c.waits) << c.name;
    }
}

TEST(FramePacer, DeadlinesDoNotDriftAndASlowFrameIsNotMadeUpByABurst) {
    using namespace std::chrono;
    FrameDeadline deadline;
    const auto t0 = FrameDeadline::Clock::time_point{} + seconds(100);
    const double interval = 0.010;
    // The second call shows the beat: counted from the late wake-up at 10.3 ms the deadline would
    // be 20.3 ms, but it stays at 20.
    EXPECT_EQ(deadline.Next(t0, interval), t0 + milliseconds(10));
    // Woken a little late: the next deadline keeps the beat.
    EXPECT_EQ(deadline.Next(t0 + microseconds(10'300), interval), t0 + milliseconds(20));
    // A frame that started 50 ms behind: the beat starts again from it.
    const auto late = t0 + milliseconds(75);
    // Counting on from 20 ms would give 30, 40 and so on, all already past at 75, so the answer is
    // 85.
    EXPECT_EQ(deadline.Next(late, interval), late + milliseconds(10));
}

}  // namespace
}  // namespace rb::app
