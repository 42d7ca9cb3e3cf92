/*
 * Drives AnimationState over the small test skeleton and checks its callbacks, queueing, mixing,
 * freezing and clearing. The tests set or queue animations, step Update by hand, and then compare
 * recorded callbacks, track times or the resulting pose. Recorder is hooked before the first
 * animation is set, so that no callback is missed. Before a pose is checked the skeleton goes back
 * to its setup pose, because Apply would otherwise work on top of what an earlier Apply left
 * there.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "anim/AnimTestData.h"
#include "engine/anim/AnimationState.h"
#include "engine/anim/Skeleton.h"

namespace {

using rb::AnimationEvent;
using rb::AnimationState;
using rb::Skeleton;
using rb::TrackEntry;

// 1/8 s is exact in binary, so key and cycle boundaries land on frames without rounding doubt.
constexpr float kStep = 0.125f;

// Keeps the state's callbacks as text in the order they arrive. The handlers capture this, so a
// Recorder must neither move nor go away while the state can still fire.
struct Recorder {
    std::vector<std::string> lines;
    void Hook(AnimationState& state) {
        state.onStart += [this](TrackEntry& e) { lines.push_back("start " + e.AnimationName()); };
        state.onComplete += [this](TrackEntry& e) {
            // to_string writes six decimals, so a completion at 1 s reads "complete once
            // @1.000000". CallbackTiming builds its expected line with the same function and
            // compares the whole text.
            lines.push_back("complete " + e.AnimationName() + " @" + std::to_string(e.TrackTime()));
        };
        state.onEnd += [this](TrackEntry& e) { lines.push_back("end " + e.AnimationName()); };
        state.onEvent += [this](TrackEntry& e, const AnimationEvent& ev) {
            lines.push_back(ev.Name() + " @" + std::to_string(e.TrackTime()));
        };
    }
    // Counts the lines that begin with prefix; rfind limited to position 0 is a starts-with test.
    // "complete" counts completions of all animations, "complete once" only those of "once".
    int Count(const std::string& prefix) const {
        int n = 0;
        for (const auto& l : lines) n += l.rfind(prefix, 0) == 0 ? 1 : 0;
        return n;
    }
};

void Advance(AnimationState& state, float seconds) {
    // Runs whole steps only: 0.75 s makes six updates, and 0.3 s would make three, reaching 0.375
    // s. The small tolerance keeps a rounding error in t from adding a step.
    for (float t = 0; t < seconds - 1e-6f; t += kStep) state.Update(kStep);
}

// One playback and the callback counts expected after seconds of it. With completes at 0,
// firstCompleteAt is not looked at.
struct CallbackCase {
    const char* animation;
    bool loop;
    float seconds;
    int completes;
    int fires;
    int attacks;
    float firstCompleteAt;  // track time at the first completion, s
};

class CallbackTiming : public ::testing::TestWithParam<CallbackCase> {};

TEST_P(CallbackTiming, CompleteAndEventsFireOncePerPlayback) {
    const CallbackCase& c = GetParam();
    auto data = rbtest::TestData();
    ASSERT_TRUE(data);
    AnimationState state(data);
    Recorder rec;
    rec.Hook(state);
    auto entry = state.SetAnimation(0, c.animation, c.loop);
    ASSERT_TRUE(entry);
    int ownCompletes = 0;
    // Listens on the entry itself beside the recorder on the state; both have to report the same
    // number of completions.
    entry->onComplete += [&](TrackEntry&) { ++ownCompletes; };
    Advance(state, c.seconds);
    EXPECT_EQ(rec.Count("complete"), c.completes);
    EXPECT_EQ(ownCompletes, c.completes);
    EXPECT_EQ(rec.Count("fire"), c.fires);
    EXPECT_EQ(rec.Count("attack"), c.attacks);
    // Without this check a case that expects no completion would dereference end().
    if (c.completes > 0) {
        auto it = std::find_if(rec.lines.begin(), rec.lines.end(),
                               [](const std::string& l) { return l.rfind("complete", 0) == 0; });
        EXPECT_EQ(*it, std::string("complete ") + c.animation + " @" + std::to_string(c.firstCompleteAt));
    }
}

// For the loop of "once" over 2.75 s, the ends at 1 and 2 give two completions and the keys at
// 0.5, 1.5 and 2.5 give three fires. For the loop of "edges" over 2.5 s, fire comes at 0, 1 and 2
// and attack at 1 and 2. "instant" completes at track time 0.125, the end of its first step.
INSTANTIATE_TEST_SUITE_P(
    Playback, CallbackTiming,
    ::testing::Values(
        // not yet at the end: the event has fired, completion has not
        CallbackCase{"once", false, 0.75f, 0, 1, 0, 0},
        // a one-shot held long past its end still completes and fires once
        CallbackCase{"once", false, 3.0f, 1, 1, 0, 1.0f},
        // a loop completes every cycle and fires its event every cycle
        CallbackCase{"once", true, 2.75f, 2, 3, 0, 1.0f},
        // events on the first and last instant of a one-shot both fire, once
        CallbackCase{"edges", false, 2.0f, 1, 1, 1, 1.0f},
        // in a loop the end event and the next cycle's start event are separate events
        CallbackCase{"edges", true, 2.5f, 2, 3, 2, 1.0f},
        // an animation with no length completes at its first update, loop or not
        CallbackCase{"instant", false, 1.0f, 1, 0, 0, kStep},
        CallbackCase{"instant", true, 1.0f, 1, 0, 0, kStep}));

TEST(AnimationState, LongFrameOverALoopReportsEveryCycle) {
    AnimationState state(rbtest::TestData());
    Recorder rec;
    rec.Hook(state);
    state.SetAnimation(0, "once", true);
    // A single update crosses the ends at 1, 2 and 3, so all three completions have to come out of
    // one call.
    state.Update(3.25f);
    EXPECT_EQ(rec.Count("complete"), 3);
    EXPECT_EQ(rec.Count("fire"), 3);  // at 0.5, 1.5 and 2.5; 3.5 lies past the frame
}

TEST(AnimationState, CompleteCallbackThatChainsTheNextPlaybackRunsOncePerPlayback) {
    // The ball's mix chain: every completion starts the next one-shot from inside the callback.
    AnimationState state(rbtest::TestData());
    int plays = 0;
    // A std::function, so that the lambda can name itself. It is captured by reference and has to
    // live as long as the state is updated.
    std::function<void()> playMix = [&] {
        ++plays;
        auto e = state.SetAnimation(1, "instant", false);
        e->onComplete += [&](TrackEntry&) { playMix(); };
    };
    playMix();
    state.Update(kStep);
    // The direct call makes the first play and the update's completion the second. If the new
    // playback also ran within that same update, the chain would not end. Five more updates add
    // one play each, which gives 7.
    EXPECT_EQ(plays, 2) << "a playback set inside a callback waits for the next update";
    for (int i = 0; i < 5; ++i) state.Update(kStep);
    EXPECT_EQ(plays, 7);
}

TEST(AnimationState, ReviveThenIdleFromCompletion) {
    AnimationState state(rbtest::TestData());
    Recorder rec;
    rec.Hook(state);
    auto revive = state.SetAnimation(0, "once", false);
    revive->onComplete += [&](TrackEntry&) { state.SetAnimation(0, "turn", true); };
    // Eight steps reach exactly 1.0 s, so the completion and the switch to "turn" happen in the
    // last of them. The replaced one-shot has to report its end once and, over the next 2 s, no
    // second completion.
    Advance(state, 1.0f);
    ASSERT_TRUE(state.GetCurrent(0));
    EXPECT_EQ(state.GetCurrent(0)->AnimationName(), "turn");
    EXPECT_EQ(rec.Count("end once"), 1);
    Advance(state, 2.0f);
    EXPECT_EQ(rec.Count("complete once"), 1);
}

// The first animation is "once", 1 s long, so the expected start times below follow from that
// length and the delay.
struct QueueCase {
    const char* name;
    bool firstLoops;
    float queueAfter;   // s played before the second is queued
    float delay;        // AddAnimation's delay
    float secondStartsAt;  // s of the first's track time
};

class Queueing : public ::testing::TestWithParam<QueueCase> {};

TEST_P(Queueing, QueuedAnimationFollowsAtTheRightTime) {
    const QueueCase& c = GetParam();
    AnimationState state(rbtest::TestData());
    Recorder rec;
    rec.Hook(state);
    state.SetAnimation(0, "once", c.firstLoops);
    Advance(state, c.queueAfter);
    auto second = state.AddAnimation(0, "turn", true, c.delay);
    ASSERT_TRUE(second);
    float played = c.queueAfter;
    // Stops one step short of the expected switch. For a start at 1.0 s the loop ends with 0.875 s
    // played and "once" still current; the next update reaches 1.0 s and has to switch.
    while (played + kStep < c.secondStartsAt - 1e-6f) {
        state.Update(kStep);
        played += kStep;
    }
    EXPECT_EQ(state.GetCurrent(0)->AnimationName(), "once") << c.name << ": switched early";
    state.Update(kStep);
    played += kStep;
    ASSERT_EQ(state.GetCurrent(0), second) << c.name << ": did not switch";
    // Time played beyond the switch must be credited to the second animation. The listed starts
    // all fall on a step, so 0 is expected here; a start at 0.8 s would be noticed at 0.875 s and
    // expect 0.075 s.
    EXPECT_FLOAT_EQ(second->TrackTime(), played - c.secondStartsAt) << c.name << ": overshoot lost";
    EXPECT_EQ(rec.Count("end once"), 1) << c.name;
    EXPECT_EQ(rec.Count("start turn"), 1) << c.name;
}

// A delay of 0 waits for the end of the cycle under way, so queueing at 1.25 s into a loop starts
// the second at 2.0 s. A delay of 0.5 is the first's track time itself, and -0.25 counts back from
// its end: 1 - 0.25 = 0.75 s.
INSTANTIATE_TEST_SUITE_P(
    Queue, Queueing,
    ::testing::Values(QueueCase{"after a one-shot", false, 0.25f, 0, 1.0f},
                      QueueCase{"after the cycle under way of a loop", true, 1.25f, 0, 2.0f},
                      QueueCase{"after a loop that has not begun", true, 0, 0, 1.0f},
                      QueueCase{"a positive delay counts from the start", false, 0.25f, 0.5f, 0.5f},
                      QueueCase{"a negative delay overlaps the end", false, 0, -0.25f, 0.75f}));

TEST(AnimationState, SetReplacesWhatWasQueued) {
    AnimationState state(rbtest::TestData());
    state.SetAnimation(0, "once", false);
    state.AddAnimation(0, "turn", true);
    state.SetAnimation(0, "move", true);
    // Long enough for "turn" to have taken over if it were still queued, since "once" would have
    // ended at 1 s.
    Advance(state, 3.0f);
    EXPECT_EQ(state.GetCurrent(0)->AnimationName(), "move");
}

TEST(AnimationState, UnknownAnimationChangesNothing) {
    AnimationState state(rbtest::TestData());
    auto e = state.SetAnimation(0, "turn", true);
    EXPECT_EQ(state.SetAnimation(0, "no_such", false), nullptr);
    EXPECT_EQ(state.AddAnimation(0, "no_such", false), nullptr);
    // A negative track index is refused in the same way as an unknown name, with a null result.
    EXPECT_EQ(state.SetAnimation(-1, "turn", false), nullptr);
    EXPECT_EQ(state.GetCurrent(0), e);
}

TEST(AnimationState, EmptyAnimationMixesOutToThePoseBelow) {
    auto data = rbtest::TestData();
    AnimationState state(data);
    Skeleton skeleton(data);
    Recorder rec;
    rec.Hook(state);
    // Returns the arm's x. The reset makes each reading independent of the one before, so a fading
    // animation shows as a value falling back to the setup x of 1.
    auto pose = [&] {
        skeleton.SetToSetupPose();
        state.Apply(skeleton);
        return skeleton.bones()[1].x;
    };
    state.SetAnimation(1, "move", true);  // arm x = 1 + 2
    state.Update(kStep);
    EXPECT_FLOAT_EQ(pose(), 3.0f);
    auto empty = state.SetEmptyAnimation(1, 0.5f);
    EXPECT_FLOAT_EQ(pose(), 3.0f) << "the mix starts from the full pose";
    // Half of the 0.5 s mix has passed, so half of the offset is left: 1 + 2 * 0.5 = 2. The old
    // animation must not report its end until the mix is over.
    state.Update(0.25f);
    EXPECT_FLOAT_EQ(pose(), 2.0f) << "halfway through the mix";
    EXPECT_EQ(rec.Count("end move"), 0);
    state.Update(0.25f);
    EXPECT_FLOAT_EQ(pose(), 1.0f) << "back to the setup pose";
    EXPECT_EQ(rec.Count("end move"), 1);
    // Time after the mix must not end the old animation a second time, and the empty entry stays
    // current instead of the track being cleared.
    state.Update(1.0f);
    EXPECT_EQ(rec.Count("end move"), 1);
    EXPECT_EQ(state.GetCurrent(1), empty);
    EXPECT_TRUE(empty->IsEmpty());
    EXPECT_EQ(empty->AnimationName(), "");
}

TEST(AnimationState, EmptyAnimationWithoutMixStopsAtOnce) {
    auto data = rbtest::TestData();
    AnimationState state(data);
    Skeleton skeleton(data);
    Recorder rec;
    rec.Hook(state);
    state.SetAnimation(0, "turn", true);
    state.SetAnimation(1, "hurt", true);
    state.Update(0.5f);
    // With no mix time the end of "hurt" is expected from this call itself, before another update.
    // The face then shows its setup picture, while "turn" at 0.5 s gives half of its 90 degrees.
    state.SetEmptyAnimation(1, 0);
    EXPECT_EQ(rec.Count("end hurt"), 1);
    skeleton.SetToSetupPose();
    state.Apply(skeleton);
    EXPECT_EQ(skeleton.slots()[1].attachment->region, "face/idle");
    EXPECT_FLOAT_EQ(skeleton.bones()[1].rotation, 45.0f) << "the track below still poses";
}

TEST(AnimationState, MixBetweenTwoAnimationsCrossFades) {
    auto data = rbtest::TestData();
    AnimationState state(data);
    Skeleton skeleton(data);
    state.defaultMix = 0.5f;
    state.SetAnimation(0, "move", true);  // arm x 3
    state.Update(kStep);
    state.SetAnimation(0, "turn", true);  // turns the arm, moves nothing
    // 0.25 s into a 0.5 s mix both sides weigh one half. The old offset of 2 leaves x at 1 + 1 =
    // 2, and the new animation, at 22.5 degrees after 0.25 s, contributes 11.25.
    state.Update(0.25f);
    skeleton.SetToSetupPose();
    state.Apply(skeleton);
    EXPECT_FLOAT_EQ(skeleton.bones()[1].x, 2.0f) << "translation fades out with the old animation";
    EXPECT_FLOAT_EQ(skeleton.bones()[1].rotation, 22.5f * 0.5f) << "rotation fades in with the new";
}

TEST(AnimationState, SpeedZeroFreezesAndOneResumesWhereItStood) {
    auto data = rbtest::TestData();
    AnimationState state(data);
    Skeleton skeleton(data);
    Recorder rec;
    rec.Hook(state);
    auto e = state.SetAnimation(0, "turn", false);
    state.Update(0.25f);
    state.timeScale = 0;
    // These 40 steps are 5 s of frame time, far beyond the 1 s length, so any time leaking through
    // the zero scale would show as movement or a completion.
    for (int i = 0; i < 40; ++i) state.Update(kStep);
    EXPECT_FLOAT_EQ(e->TrackTime(), 0.25f);
    skeleton.SetToSetupPose();
    state.Apply(skeleton);
    EXPECT_FLOAT_EQ(skeleton.bones()[1].rotation, 22.5f);
    EXPECT_EQ(rec.Count("complete"), 0) << "a frozen animation does not finish";
    state.timeScale = 1;
    // Continues from the frozen 0.25 s to 0.75 s, which is 67.5 of the 90 degrees. The last 0.25 s
    // reaches the end and gives the one completion.
    state.Update(0.5f);
    skeleton.SetToSetupPose();
    state.Apply(skeleton);
    EXPECT_FLOAT_EQ(skeleton.bones()[1].rotation, 67.5f);
    state.Update(0.25f);
    EXPECT_EQ(rec.Count("complete"), 1);
}

TEST(AnimationState, ClearTrackEndsItsEntriesAndStopsPosing) {
    auto data = rbtest::TestData();
    AnimationState state(data);
    Skeleton skeleton(data);
    Recorder rec;
    rec.Hook(state);
    state.SetAnimation(1, "hurt", true);
    state.AddAnimation(1, "once", false);
    state.Update(kStep);
    state.ClearTrack(1);
    EXPECT_EQ(state.GetCurrent(1), nullptr);
    EXPECT_EQ(rec.Count("end hurt"), 1);
    // "hurt" lasts 0.5 s, so a surviving queue entry would have started "once" well within these 2
    // s.
    Advance(state, 2.0f);
    EXPECT_EQ(rec.Count("start once"), 0) << "the queue went with the track";
    skeleton.SetToSetupPose();
    state.Apply(skeleton);
    EXPECT_EQ(skeleton.slots()[1].attachment->region, "face/idle");
}

TEST(AnimationState, EventCallbackMayClearItsOwnTrack) {
    AnimationState state(rbtest::TestData());
    Recorder rec;
    rec.Hook(state);
    auto e = state.SetAnimation(0, "once", true);
    // Clears the track while the state is still reporting an event of that very entry. Left alone,
    // the loop would fire at 0.5, 1.5 and 2.5 s; only the first may be seen, followed by a single
    // end.
    e->onEvent += [&](TrackEntry&, const AnimationEvent&) { state.ClearTrack(0); };
    Advance(state, 3.0f);
    EXPECT_EQ(rec.Count("fire"), 1);
    EXPECT_EQ(rec.Count("end once"), 1);
    EXPECT_EQ(state.GetCurrent(0), nullptr);
}

}  // namespace

namespace {

TEST(AnimationState, BadFrameStepsMoveNothing) {
    AnimationState state(rbtest::TestData());
    Recorder rec;
    rec.Hook(state);
    auto e = state.SetAnimation(0, "once", true);
    auto instant = state.SetAnimation(1, "instant", false);
    // Not-a-number and infinity matter most: once added to a track time they would stay there, and
    // no later step could bring it back to a usable value.
    const float steps[] = {-1.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), 0.0f};
    for (float step : steps) state.Update(step);
    // A negative scale makes the step 0.5 * -2 = -1, which must be ignored just like a negative
    // step passed in directly.
    state.timeScale = -2;
    state.Update(0.5f);
    EXPECT_FLOAT_EQ(e->TrackTime(), 0.0f);
    EXPECT_FALSE(instant->IsComplete()) << "a frozen track does not finish even an empty-length animation";
    EXPECT_EQ(rec.Count("complete"), 0);
    EXPECT_EQ(rec.Count("fire"), 0);
    state.timeScale = 1;
    // An ordinary step afterwards shows that nothing was left behind: the time is exactly 0.75 s
    // and the event at 0.5 s fires once.
    state.Update(0.75f);
    EXPECT_FLOAT_EQ(e->TrackTime(), 0.75f);
    EXPECT_EQ(rec.Count("fire"), 1);
}

}  // namespace
