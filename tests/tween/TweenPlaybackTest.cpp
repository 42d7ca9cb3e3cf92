/*
 * Drives tweens frame by frame through the fixture's engine and checks the values they write, the
 * callbacks they fire and what their handles report. A typical test builds a tween on a fresh
 * object or on getter and setter lambdas, advances a chosen time with Run or engine.RunFrames,
 * then compares the value with one worked out by hand. Linear easing is set where a midpoint is
 * checked, since progress is then elapsed time over duration. Stopping one frame short and then
 * stepping once pins an event to an exact frame. Callbacks write to locals captured by reference,
 * so those locals must live as long as the tween can still call them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "TweenFixture.h"
#include "engine/core/Time.h"

namespace rb::test {
namespace {

// A linear move of x from 1 to 5 over 0.5 s stands at 1 + 4 * 0.5 = 3 after 0.25 s. The second run
// stops one frame early, so the single frame after it has to be the one that ends the tween.
TEST_F(TweenTest, MoveReachesItsEndOnTimeAndReportsInOrder) {
    GameObject* go = MakeObject("ball", {1, 2, 0});
    std::vector<std::string> events;
    Tween t = Tweens::Move(go->transform(), {5, 2, 0}, 0.5f)
                  .SetEase(Ease::Linear)
                  .OnStart([&] { events.push_back("start"); })
                  .OnComplete([&] { events.push_back("complete"); })
                  .OnKill([&] { events.push_back("kill"); });
    engine.RunFrames(Frames(0.25f));
    EXPECT_NEAR(go->transform().Position().x, 3.0f, 1e-4f);
    EXPECT_TRUE(t.IsActive());
    engine.RunFrames(Frames(0.25f) - 1);
    EXPECT_LT(go->transform().Position().x, 5.0f);
    engine.RunFrames(1);
    // The end is compared exactly, not within a tolerance: the last frame must write the target
    // itself, without any rounding left over from interpolation.
    EXPECT_EQ(go->transform().Position(), Vector3(5, 2, 0));
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(events, (std::vector<std::string>{"start", "complete", "kill"}));
    // Ten more frames show that an ended tween fires none of its callbacks again.
    engine.RunFrames(10);
    EXPECT_EQ(events.size(), 3u);
}

// The parent at x = 10 separates world from local space. MoveX to world 14 must give local 14 - 10
// = 4, while LocalMoveX to 3 gives 3 whatever the parent's position is.
TEST_F(TweenTest, SingleAxisShortcutsLeaveTheOtherAxesAlone) {
    GameObject* parent = MakeObject("parent", {10, 0, 0});
    GameObject* go = scene.CreateObject("child", parent);
    go->transform().SetLocalPosition({1, 1, 1});
    struct Case { const char* name; Tween (*make)(Transform&); Vector3 expectedLocal; };
    const Case cases[] = {
        {"MoveX world", [](Transform& t) { return Tweens::MoveX(t, 14, 0.25f); }, {4, 1, 1}},
        {"MoveY world", [](Transform& t) { return Tweens::MoveY(t, -2, 0.25f); }, {1, -2, 1}},
        {"LocalMoveX", [](Transform& t) { return Tweens::LocalMoveX(t, 3, 0.25f); }, {3, 1, 1}},
        {"LocalMoveY", [](Transform& t) { return Tweens::LocalMoveY(t, 5, 0.25f); }, {1, 5, 1}},
        {"LocalMoveZ", [](Transform& t) { return Tweens::LocalMoveZ(t, 7, 0.25f); }, {1, 1, 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One object serves all the rows, so it goes back to (1, 1, 1) before each tween is made.
        // The Run below lasts the tween's full length, which keeps one row's tween from still
        // writing during the next.
        go->transform().SetLocalPosition({1, 1, 1});
        c.make(go->transform());
        Run(0.25f);
        Vector3 p = go->transform().LocalPosition();
        EXPECT_NEAR(p.x, c.expectedLocal.x, 1e-4f);
        EXPECT_NEAR(p.y, c.expectedLocal.y, 1e-4f);
        EXPECT_NEAR(p.z, c.expectedLocal.z, 1e-4f);
    }
}

// With SetSpeedBased the third argument of Move is read as units per second, not seconds. For (3,
// 4, 0) at speed 10 the distance is 5, so the duration is 5 / 10 = 0.5 s.
TEST_F(TweenTest, SpeedBasedDurationIsDistanceOverSpeed) {
    struct Case { Vector3 from, to; float speed; float expectedSeconds; };
    const Case cases[] = {
        {{0, 0, 0}, {4, 0, 0}, 8.0f, 0.5f},
        {{0, 0, 0}, {3, 4, 0}, 10.0f, 0.5f},   // distance 5
        {{1, 1, 0}, {1, 1, 0}, 3.0f, 0.0f},    // nowhere to go: done at once
        {{0, 0, 0}, {0, 100, 0}, 5.0f, 20.0f}, // the life pick-up's flight
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "to " << c.to.x << "," << c.to.y << " at " << c.speed);
        GameObject* go = MakeObject("mover", c.from);
        Tween t = Tweens::Move(go->transform(), c.to, c.speed).SetSpeedBased().SetEase(Ease::Linear);
        // Duration is read before any frame has run, so without a delay the distance must already
        // be measured here.
        EXPECT_NEAR(t.Duration(), c.expectedSeconds, 1e-4f);
        bool done = false;
        t.OnComplete([&] { done = true; });
        // A move of no length ends on its first frame and has no earlier frame to look at, so the
        // check for not being done yet is skipped. In the 20 s row the same check also catches
        // summed frame times that drift by a whole frame.
        if (c.expectedSeconds > 0) {
            engine.RunFrames(Frames(c.expectedSeconds) - 1);
            EXPECT_FALSE(done);
        }
        engine.RunFrames(1);
        EXPECT_TRUE(done);
        EXPECT_EQ(go->transform().Position(), c.to);
    }
}

TEST_F(TweenTest, SpeedBasedMeasuresTheDistanceWhenTheDelayEnds) {
    GameObject* go = MakeObject();
    Tween t = Tweens::MoveX(go->transform(), 8, 4.0f).SetSpeedBased().SetDelay(0.25f).SetEase(Ease::Linear);
    go->transform().SetPosition({6, 0, 0});  // moved before the tween starts
    Run(0.25f);
    EXPECT_NEAR(t.Duration(), 0.5f, 1e-4f);
}

// Distance over speed is infinite for speed 0 and negative for -3. Both must count as no duration,
// so that one frame puts x exactly on 5 and ends the tween.
TEST_F(TweenTest, ZeroOrNegativeSpeedEndsAtOnceInsteadOfRunningForever) {
    for (float speed : {0.0f, -3.0f}) {
        GameObject* go = MakeObject();
        Tween t = Tweens::MoveX(go->transform(), 5, speed).SetSpeedBased();
        engine.RunFrames(1);
        EXPECT_FALSE(t.IsActive()) << speed;
        EXPECT_EQ(go->transform().Position().x, 5.0f);
    }
}

// Each sample is half a loop apart, so every second one falls on a loop boundary. There a Restart
// tween already shows the start of the next loop, 0 rather than 4; only the last boundary, with no
// loop after it, shows the end value.
TEST_F(TweenTest, LoopKindsPlaceTheValueAsDescribed) {
    // A 0.25 s linear move of x from 0 by +4, looped three times, sampled after each eighth.
    struct Case { LoopType type; std::vector<float> expected; };
    const Case cases[] = {
        {LoopType::Restart, {2, 0, 2, 0, 2, 4}},        // mid, start of loop 2, ..., end
        {LoopType::Yoyo, {2, 4, 2, 0, 2, 4}},           // forward, back, forward
        {LoopType::Incremental, {2, 4, 6, 8, 10, 12}},  // each loop goes on from the last end
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        GameObject* go = MakeObject();
        Tween t = Tweens::LocalMoveX(go->transform(), 4, 0.25f).SetEase(Ease::Linear).SetLoops(3, c.type);
        std::vector<float> seen;
        for (int i = 0; i < 6; ++i) {
            Run(0.125f);
            seen.push_back(go->transform().LocalPosition().x);
        }
        for (size_t i = 0; i < seen.size(); ++i) EXPECT_NEAR(seen[i], c.expected[i], 1e-4f) << "sample " << i;
        EXPECT_FALSE(t.IsActive());
    }
}

// Ten seconds of 0.25 s loops make 40 completed loops, with the tween still active and OnComplete
// never called.
TEST_F(TweenTest, EndlessLoopsNeverComplete) {
    GameObject* go = MakeObject();
    bool completed = false;
    // The bobbing pick-up: +0.5 relative, yoyo for ever.
    Tween t = Tweens::LocalMoveY(go->transform(), 0.5f, 0.25f)
                  .SetRelative()
                  .SetEase(Ease::Linear)
                  .SetLoops(kEndlessLoops, LoopType::Yoyo)
                  .OnComplete([&] { completed = true; });
    // The limits start far outside the range so that the first sample replaces both. Reaching 0.5
    // within 1e-4 needs a frame that lands on a turning point, and going past it would show up in
    // the same check.
    float lo = 1e9f, hi = -1e9f;
    for (int i = 0; i < Frames(10.0f); ++i) {
        engine.RunFrames(1);
        lo = std::min(lo, go->transform().LocalPosition().y);
        hi = std::max(hi, go->transform().LocalPosition().y);
    }
    EXPECT_TRUE(t.IsActive());
    EXPECT_FALSE(completed);
    EXPECT_EQ(t.CompletedLoops(), 40);
    EXPECT_NEAR(lo, 0.0f, 1e-4f);
    EXPECT_NEAR(hi, 0.5f, 1e-4f);
}

// Four loops of -180 degrees add up to -720. The angle has to be stored unwrapped, because a value
// reduced to one turn would read 0 here.
TEST_F(TweenTest, EndlessIncrementalSpinTurnsBeyond360) {
    GameObject* go = MakeObject();
    // The ball's roll: -180 degrees every 0.25 s here, relative, incremental, for ever.
    Tweens::LocalRotate(go->transform(), {0, 0, -180}, 0.25f)
        .SetRelative()
        .SetEase(Ease::Linear)
        .SetLoops(kEndlessLoops, LoopType::Incremental);
    Run(1.0f);
    EXPECT_NEAR(go->transform().LocalEulerAngles().z, -720.0f, 1e-3f);
}

// With a duration of zero, elapsed time never uses up an endless number of loops, so stepping loop
// by loop would not return. The tween must write its end value and stay active instead.
TEST_F(TweenTest, EndlessTweenOfNoLengthSitsAtItsEndWithoutHanging) {
    GameObject* go = MakeObject();
    Tween t = Tweens::LocalMoveX(go->transform(), 3, 0.0f).SetLoops(kEndlessLoops);
    engine.RunFrames(3);
    EXPECT_TRUE(t.IsActive());
    EXPECT_EQ(go->transform().LocalPosition().x, 3.0f);
}

TEST_F(TweenTest, DelayHoldsTheValueAndTakesTheStartWhenItEnds) {
    GameObject* go = MakeObject();
    int starts = 0;
    Tweens::LocalMoveX(go->transform(), 10, 0.25f).SetDelay(0.5f).SetEase(Ease::Linear).OnStart([&] { ++starts; });
    Run(0.25f);
    go->transform().SetLocalPosition({2, 0, 0});  // someone else moves it during the delay
    // Together with the 0.25 s above, this stops one frame before the 0.5 s delay is over. OnStart
    // must not have run and the outside value 2 must be untouched; the next single frame starts
    // the tween.
    Run(0.25f - kFrame);
    EXPECT_EQ(starts, 0);
    EXPECT_EQ(go->transform().LocalPosition().x, 2.0f);
    engine.RunFrames(1);
    EXPECT_EQ(starts, 1);
    Run(0.125f);
    EXPECT_NEAR(go->transform().LocalPosition().x, 6.0f, 1e-4f);  // halfway from 2, not from 0
}

// SetUpdate(true) makes a tween follow unscaled time, so a timeScale of 0 stops its neighbour but
// not it.
TEST_F(TweenTest, UnscaledTweensRunWhileTheGameIsFrozen) {
    GameObject* scaled = MakeObject("scaled");
    GameObject* unscaled = MakeObject("unscaled");
    Tweens::LocalMoveX(scaled->transform(), 1, 0.25f).SetEase(Ease::Linear);
    Tween u = Tweens::LocalMoveX(unscaled->transform(), 1, 0.25f).SetEase(Ease::Linear).SetUpdate(true);
    engine.time().timeScale = 0;
    Run(0.125f);
    EXPECT_EQ(scaled->transform().LocalPosition().x, 0.0f);
    EXPECT_NEAR(unscaled->transform().LocalPosition().x, 0.5f, 1e-4f);
    Run(0.125f);
    EXPECT_FALSE(u.IsActive());
    EXPECT_EQ(unscaled->transform().LocalPosition().x, 1.0f);
    // Run counts real frame time, so at half scale 0.25 s of frames gives the scaled tween 0.125
    // s. That is half of its length, hence 0.5. The frozen period must have added nothing.
    engine.time().timeScale = 0.5f;
    Run(0.25f);
    EXPECT_NEAR(scaled->transform().LocalPosition().x, 0.5f, 1e-4f);
}

// After 0.0625 s of 0.25 s the value is a quarter of the way, x = 1. Kill(false) leaves it there
// and skips OnComplete, while Kill(true) first jumps to 4 and runs it. OnKill runs in both cases.
TEST_F(TweenTest, KillRunsCompletionOnlyWhenAsked) {
    struct Case { bool complete; float expectedX; bool expectComplete; };
    for (Case c : {Case{false, 1.0f, false}, Case{true, 4.0f, true}}) {
        SCOPED_TRACE(c.complete);
        GameObject* go = MakeObject();
        bool completed = false, killed = false;
        Tween t = Tweens::LocalMoveX(go->transform(), 4, 0.25f)
                      .SetEase(Ease::Linear)
                      .OnComplete([&] { completed = true; })
                      .OnKill([&] { killed = true; });
        Run(0.0625f);
        t.Kill(c.complete);
        EXPECT_NEAR(go->transform().LocalPosition().x, c.expectedX, 1e-4f);
        EXPECT_EQ(completed, c.expectComplete);
        EXPECT_TRUE(killed);
        EXPECT_FALSE(t.IsActive());
        // Enough time for the rest of the tween passes, showing that a killed tween no longer
        // writes to its object.
        Run(0.25f);
        EXPECT_NEAR(go->transform().LocalPosition().x, c.expectedX, 1e-4f);
    }
}

// Complete is called one frame into a 2 s delay. It must skip the rest of the delay and still fire
// OnStart before OnComplete, so code that pairs the two callbacks sees both.
TEST_F(TweenTest, CompleteJumpsToTheEndEvenBeforeTheStart) {
    GameObject* go = MakeObject();
    std::vector<std::string> events;
    Tween t = Tweens::LocalMoveX(go->transform(), 7, 1.0f)
                  .SetDelay(2.0f)
                  .SetLoops(2, LoopType::Yoyo)
                  .OnStart([&] { events.push_back("start"); })
                  .OnComplete([&] { events.push_back("complete"); });
    engine.RunFrames(1);
    t.Complete();
    // Two yoyo loops end back at the start.
    EXPECT_EQ(go->transform().LocalPosition().x, 0.0f);
    EXPECT_EQ(events, (std::vector<std::string>{"start", "complete"}));
    t.Complete();  // a second call on the ended handle does nothing
    EXPECT_EQ(events.size(), 2u);
}

// An endless tween has no final value, so Complete finishes the loop in progress. At 1.5 loops x
// is 1.5, and the second loop ends at 2.
TEST_F(TweenTest, CompleteOfAnEndlessTweenEndsTheRunningLoop) {
    GameObject* go = MakeObject();
    Tween t = Tweens::LocalMoveX(go->transform(), 1, 0.25f).SetRelative().SetEase(Ease::Linear)
                  .SetLoops(kEndlessLoops, LoopType::Incremental);
    Run(0.25f + 0.125f);  // halfway through the second loop
    t.Complete();
    EXPECT_NEAR(go->transform().LocalPosition().x, 2.0f, 1e-4f);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, CounterCompletedEarlyShowsItsEndAndANewOneCountsOn) {
    // Two coin additions in quick succession: the first jumps to its end, the second counts on.
    int shown = 0;
    Tween first = Tweens::Int(0, 50, 1.0f, [&](int v) { shown = v; }).SetEase(Ease::InOutSine);
    Run(0.25f);
    EXPECT_GT(shown, 0);
    EXPECT_LT(shown, 50);
    first.Complete();
    // Complete calls the setter before it returns; no frame runs between the call and this check.
    EXPECT_EQ(shown, 50);
    std::vector<int> seen;
    Tweens::Int(50, 80, 1.0f, [&](int v) { seen.push_back(v); shown = v; }).SetEase(Ease::InOutSine);
    Run(1.0f);
    EXPECT_EQ(shown, 80);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    // The counter's first callback must show 50, the old total, so the display does not jump. The
    // slow beginning of InOutSine keeps the first frame's value close enough to 50 to round to it.
    EXPECT_EQ(seen.front(), 50);
}

TEST_F(TweenTest, IntTweenRoundsToTheNearestWholeNumber) {
    // The lottery doors: -1 .. 4 linearly over 0.5 s; each value shows for its fair share.
    std::vector<int> seen;
    // The setter can receive the same number on many frames, so only changes are recorded. The
    // exact list then proves that no value is skipped and that the count never steps back.
    Tweens::Int(-1, 4, 0.5f, [&](int v) { if (seen.empty() || seen.back() != v) seen.push_back(v); })
        .SetEase(Ease::Linear);
    Run(0.5f);
    EXPECT_EQ(seen, (std::vector<int>{-1, 0, 1, 2, 3, 4}));
}

// SetRelative treats the target as an offset from the value at the start: y goes from -1 to -1 +
// 2.5 = 1.5. The second tween builds on that result, giving x = 3 - 1 = 2 and y = 1.5 - 1 = 0.5.
TEST_F(TweenTest, RelativeTweensAddToTheStartValue) {
    GameObject* go = MakeObject("spike", {3, -1, 0});
    Tweens::LocalMoveY(go->transform(), 2.5f, 0.25f).SetRelative();
    Run(0.25f);
    EXPECT_NEAR(go->transform().LocalPosition().y, 1.5f, 1e-5f);
    Tweens::Move(go->transform(), {-1, -1, 0}, 0.25f).SetRelative();
    Run(0.25f);
    EXPECT_NEAR(go->transform().Position().x, 2.0f, 1e-5f);
    EXPECT_NEAR(go->transform().Position().y, 0.5f, 1e-5f);
}

// Shortest reduces the difference to at most half a turn and adds it to the start: 350 to 10 is
// +20 and ends at 370, and 10 to 300 is -70 and ends at -60. FullTurn interpolates the raw
// numbers, so 350 to 10 passes through 180. The end angle is not wrapped in either mode.
TEST_F(TweenTest, RotationTakesTheShorterWayOrTheWholeTurn) {
    struct Case { const char* name; float from, to; RotateMode mode; float expectedMid, expectedEnd; };
    const Case cases[] = {
        {"shortest across zero", 350, 10, RotateMode::Shortest, 360, 370},
        {"shortest backwards", 10, 300, RotateMode::Shortest, -25, -60},
        {"full turn", 350, 10, RotateMode::FullTurn, 180, 10},
        // The lucky wheel: ten turns plus the slot offset, from wherever it stands.
        {"wheel", 30, 22.5f - 45 * 3 - 3600, RotateMode::FullTurn, (30 + 22.5f - 135 - 3600) / 2, 22.5f - 135 - 3600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* go = MakeObject();
        go->transform().SetLocalEulerAngles({0, 0, c.from});
        Tweens::LocalRotate(go->transform(), {0, 0, c.to}, 0.5f, c.mode).SetEase(Ease::Linear);
        Run(0.25f);
        EXPECT_NEAR(go->transform().LocalEulerAngles().z, c.expectedMid, 1e-3f);
        Run(0.25f);
        float end = go->transform().LocalEulerAngles().z;
        EXPECT_NEAR(end, c.expectedEnd, 1e-3f);
        EXPECT_NEAR(Mathf::DeltaAngle(end, c.to), 0.0f, 1e-3f);  // the same angle on the dial
    }
}

// The target is a world angle, so the parent's 90 degrees must be taken off when it is stored: 45
// - 90 = -45 locally.
TEST_F(TweenTest, WorldRotationUnderATurnedParent) {
    GameObject* parent = MakeObject("parent");
    parent->transform().SetLocalEulerAngles({0, 0, 90});
    GameObject* go = scene.CreateObject("child", parent);
    Tweens::Rotate(go->transform(), {0, 0, 45}, 0.25f);
    Run(0.25f);
    EXPECT_NEAR(go->transform().EulerAngles().z, 45.0f, 1e-3f);
    EXPECT_NEAR(go->transform().LocalEulerAngles().z, -45.0f, 1e-3f);
}

// The single number given to Scale goes to all three axes. ScaleY then starts from that zero scale
// and must leave x and z at 0.
TEST_F(TweenTest, ScaleShortcuts) {
    GameObject* go = MakeObject();
    Tweens::Scale(go->transform(), 0.0f, 0.25f);
    Run(0.25f);
    EXPECT_EQ(go->transform().LocalScale(), Vector3(0, 0, 0));
    Tweens::ScaleY(go->transform(), 2.0f, 0.25f);
    Run(0.25f);
    EXPECT_EQ(go->transform().LocalScale(), Vector3(0, 2, 0));
}

// Each row pairs a tween with the property it disturbs, so one loop can test all four. The object
// starts with a non-zero position and angle, which shows that the motion is added to the resting
// value and not to zero.
TEST_F(TweenTest, PunchAndShakeMoveAndComeBackToRest) {
    struct Case { const char* name; Tween (*make)(Transform&); Vector3 (*read)(const Transform&); };
    const Case cases[] = {
        {"punch scale", [](Transform& t) { return Tweens::PunchScale(t, {0, 0.3f, 0}, 1.0f, 10, 1).SetEase(Ease::OutBounce); },
         [](const Transform& t) { return t.LocalScale(); }},
        {"punch position", [](Transform& t) { return Tweens::PunchPosition(t, {0, -0.3f, 0}, 1.0f); },
         [](const Transform& t) { return t.LocalPosition(); }},
        {"shake rotation", [](Transform& t) { return Tweens::ShakeRotation(t, 1.0f, {0, 0, 20}, 30, 20, false); },
         [](const Transform& t) { return t.LocalEulerAngles(); }},
        {"shake position", [](Transform& t) { return Tweens::ShakePosition(t, 1.0f, {1, 1, 0}, 10, 90, true); },
         [](const Transform& t) { return t.LocalPosition(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* go = MakeObject("wobbly", {2, 3, 0});
        go->transform().SetLocalScale({1, 1, 1});
        go->transform().SetLocalEulerAngles({0, 0, 5});
        // The resting value is read before the tween exists. After the last frame the property
        // must equal it exactly, otherwise repeated punches would slowly shift the object.
        const Vector3 rest = c.read(go->transform());
        Tween t = c.make(go->transform());
        float furthest = 0;
        for (int i = 0; i < Frames(1.0f) - 1; ++i) {
            engine.RunFrames(1);
            furthest = std::max(furthest, Vector3::Distance(c.read(go->transform()), rest));
        }
        EXPECT_GT(furthest, 0.1f);
        EXPECT_TRUE(t.IsActive());
        engine.RunFrames(1);
        EXPECT_FALSE(t.IsActive());
        EXPECT_EQ(c.read(go->transform()), rest);
    }
}

// The z angle must swing past 10 degrees on both sides yet never leave the range -20 to 20. The
// strength is zero on x and y, so those must stay exactly 0.
TEST_F(TweenTest, ShakeRotationSwingsBothWaysAndStaysWithinItsStrength) {
    GameObject* go = MakeObject();
    Tweens::ShakeRotation(go->transform(), 1.0f, {0, 0, 20}, 30, 20, false);
    float lo = 0, hi = 0;
    for (int i = 0; i < Frames(1.0f); ++i) {
        engine.RunFrames(1);
        const Vector3 e = go->transform().LocalEulerAngles();
        EXPECT_EQ(e.x, 0.0f);
        EXPECT_EQ(e.y, 0.0f);
        lo = std::min(lo, e.z);
        hi = std::max(hi, e.z);
    }
    EXPECT_LT(lo, -10.0f);
    EXPECT_GT(hi, 10.0f);
    EXPECT_GE(lo, -20.0f);
    EXPECT_LE(hi, 20.0f);
}

// A quarter of the tween plays, then a full second passes while it is paused. The next 0.0625 s
// must bring x to 0.5, so paused time is not caught up on resuming.
TEST_F(TweenTest, PauseHoldsAndPlayResumes) {
    GameObject* go = MakeObject();
    Tween t = Tweens::LocalMoveX(go->transform(), 1, 0.25f).SetEase(Ease::Linear);
    Run(0.0625f);
    t.Pause();
    EXPECT_FALSE(t.IsPlaying());
    Run(1.0f);
    EXPECT_NEAR(go->transform().LocalPosition().x, 0.25f, 1e-5f);
    t.TogglePause();
    EXPECT_TRUE(t.IsPlaying());
    Run(0.0625f);
    EXPECT_NEAR(go->transform().LocalPosition().x, 0.5f, 1e-5f);
}

// The 0.5 s spent waiting is longer than the tween itself and must not count. After Play the full
// 0.25 s is still needed.
TEST_F(TweenTest, TweenCreatedPausedWaitsForPlay) {
    GameObject* go = MakeObject();
    Tween run = Tweens::LocalMoveX(go->transform(), 2, 0.25f).Pause();
    Run(0.5f);
    EXPECT_EQ(go->transform().LocalPosition().x, 0.0f);
    EXPECT_TRUE(run.IsActive());
    run.Play();
    Run(0.25f);
    EXPECT_EQ(go->transform().LocalPosition().x, 2.0f);
}

// Restart clears the pause and puts x back to 1 at once, without waiting for a frame. OnStart is
// not called a second time, so it suits work that is done once per tween.
TEST_F(TweenTest, RestartGoesBackToTheStartAndPlaysAgain) {
    GameObject* go = MakeObject("thing", {1, 0, 0});
    int starts = 0;
    Tween t = Tweens::LocalMoveX(go->transform(), 5, 0.25f).SetEase(Ease::Linear).OnStart([&] { ++starts; });
    Run(0.125f);
    t.Pause();
    t.Restart();
    EXPECT_TRUE(t.IsPlaying());
    EXPECT_EQ(go->transform().LocalPosition().x, 1.0f);
    Run(0.125f);
    EXPECT_NEAR(go->transform().LocalPosition().x, 3.0f, 1e-4f);
    EXPECT_EQ(starts, 1);
}

// Each step must read the colour afresh and replace only its alpha. Writing back a colour
// remembered from the start would undo the red of 0.9 set halfway.
TEST_F(TweenTest, FadeChangesOnlyTheAlpha) {
    Color tint{0.2f, 0.4f, 0.6f, 1.0f};
    Tween t = Tweens::Fade([&] { return tint; }, [&](Color c) { tint = c; }, 0.0f, 0.25f).SetEase(Ease::Linear);
    Run(0.125f);
    EXPECT_NEAR(tint.a, 0.5f, 1e-5f);
    tint.r = 0.9f;  // someone recolours it mid-fade
    Run(0.125f);
    EXPECT_EQ(tint, Color(0.9f, 0.4f, 0.6f, 0.0f));
    EXPECT_FALSE(t.IsActive());
}

// Four value types run side by side through getter and setter lambdas, with no object involved.
// The midpoint is checked just for the fill because it is the one set to linear; the others are
// compared at their ends.
TEST_F(TweenTest, GenericValueTweensOfEveryKind) {
    Vector2 v2{};
    Vector3 v3{1, 1, 1};
    Color c = Color::black();
    float fill = 0;
    Tweens::To<Vector2>([&] { return v2; }, [&](Vector2 v) { v2 = v; }, Vector2{2, -2}, 0.25f);
    Tweens::To<Vector3>([&] { return v3; }, [&](Vector3 v) { v3 = v; }, Vector3{0, 0, 3}, 0.25f);
    Tweens::To<Color>([&] { return c; }, [&](Color v) { c = v; }, Color::white(), 0.25f);
    Tweens::Fill([&] { return fill; }, [&](float v) { fill = v; }, 1.0f, 0.25f).SetEase(Ease::Linear);
    Run(0.125f);
    EXPECT_NEAR(fill, 0.5f, 1e-5f);
    Run(0.125f);
    EXPECT_EQ(v2, Vector2(2, -2));
    EXPECT_EQ(v3, Vector3(0, 0, 3));
    EXPECT_EQ(c, Color::white());
    EXPECT_EQ(fill, 1.0f);
}

TEST_F(TweenTest, WaitIsATimerWithCallbacks) {
    bool done = false;
    Tweens::Wait(0.5f).OnComplete([&] { done = true; });
    Run(0.5f - kFrame);
    EXPECT_FALSE(done);
    engine.RunFrames(1);
    EXPECT_TRUE(done);
}

// One second of running minus the 0.25 s delay leaves 0.75 s of play: one finished loop of 0.5 s
// and 0.25 s of the second. Passing true asks for the sum over the loops, and the delay is left
// out of both Duration and Elapsed.
TEST_F(TweenTest, DurationAndElapsedReadBack) {
    GameObject* go = MakeObject();
    Tween t = Tweens::LocalMoveX(go->transform(), 1, 0.5f).SetLoops(3).SetDelay(0.25f);
    EXPECT_FLOAT_EQ(t.Duration(), 0.5f);
    EXPECT_FLOAT_EQ(t.Duration(true), 1.5f);
    Run(0.25f + 0.75f);
    EXPECT_NEAR(t.Elapsed(), 0.25f, 1e-5f);
    EXPECT_NEAR(t.Elapsed(true), 0.75f, 1e-5f);
    EXPECT_EQ(t.CompletedLoops(), 1);
    // The loop count can be changed while the tween runs; with endless loops the total length
    // becomes infinite.
    t.SetLoops(kEndlessLoops);
    EXPECT_TRUE(std::isinf(t.Duration(true)));
}

}  // namespace
}  // namespace rb::test

namespace rb::test {
namespace {

// From 350 the short way to 20 is +30, stored as 380 without wrapping. The 180 on y must survive
// exactly, since the tween may write only z.
TEST_F(TweenTest, RotateZLeavesTheMirrorAnglesAlone) {
    GameObject* go = MakeObject();
    go->transform().SetLocalEulerAngles({0, 180, 350});  // a mirrored picture
    Tweens::LocalRotateZ(go->transform(), 20, 0.25f);
    Run(0.25f);
    EXPECT_EQ(go->transform().LocalEulerAngles().y, 180.0f);
    EXPECT_NEAR(go->transform().LocalEulerAngles().z, 380.0f, 1e-3f);  // the short way, +30
    // Speed-based at 120 degrees per second over that 30-degree step back: 0.25 s.
    Tween back = Tweens::LocalRotateZ(go->transform(), 350, 120).SetSpeedBased();
    EXPECT_NEAR(back.Duration(), 0.25f, 1e-4f);
}

}  // namespace
}  // namespace rb::test
