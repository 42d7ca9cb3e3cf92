/*
 * Exercises sequences, which place tweens, intervals and callbacks on one shared timeline and
 * drive them as a unit. Most tests build a sequence, advance the fixture's engine by a known
 * number of 1/64 s frames and compare positions or recorded events with values worked out from the
 * timeline. Entries have to be added before the first frame runs, because a started sequence
 * refuses more. The last test stands apart: it builds its own seeded engines and compares two
 * recordings of a shake.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TweenFixture.h"
#include "engine/core/Log.h"

namespace rb::test {
namespace {

TEST_F(TweenTest, AppendJoinAndInsertPlaceEntriesOnTheTimeline) {
    GameObject* go = MakeObject();
    Transform& t = go->transform();
    std::vector<std::pair<std::string, int>> events;  // name, frame
    // The name is captured by value because the parameter is gone once the outer lambda returns;
    // the event list and the engine outlive the callbacks and are captured by reference.
    auto at = [&](const char* name) { return [&, name] { events.emplace_back(name, static_cast<int>(engine.time().frameCount)); }; };
    Sequence seq = Tweens::NewSequence();
    // Join starts the scale together with the x move, at 0, and its 0.5 s length pushes the next
    // Append to 0.5. Insert places the z move at an absolute 0.125 and does not shift what is
    // appended later.
    seq.Append(Tweens::LocalMoveX(t, 1, 0.25f).SetEase(Ease::Linear).OnStart(at("x start")).OnComplete(at("x end")))
        .Join(Tweens::ScaleY(t, 3, 0.5f).SetEase(Ease::Linear).OnComplete(at("scale end")))
        .Append(Tweens::LocalMoveY(t, 2, 0.25f).SetEase(Ease::Linear).OnStart(at("y start")))
        .Insert(0.125f, Tweens::LocalMoveZ(t, 4, 0.125f).SetEase(Ease::Linear).OnStart(at("z start")))
        .AppendCallback(at("callback"));
    seq.OnComplete(at("sequence end"));
    EXPECT_FLOAT_EQ(seq.Duration(), 0.75f);  // the join runs to 0.5, the second move after it
    Run(1.0f);
    // Order within a frame counts as well as the frame number: the scale ends before the y move
    // starts, and the callback at the very end fires before the sequence's own completion.
    const std::vector<std::pair<std::string, int>> expected = {
        {"x start", 1},
        {"z start", Frames(0.125f)},
        {"x end", Frames(0.25f)},
        {"scale end", Frames(0.5f)},
        {"y start", Frames(0.5f)},
        {"callback", Frames(0.75f)},
        {"sequence end", Frames(0.75f)},
    };
    EXPECT_EQ(events, expected);
    EXPECT_EQ(t.LocalPosition(), Vector3(1, 2, 4));
    EXPECT_EQ(t.LocalScale().y, 3.0f);
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(TweenTest, SequenceSetsTheValuesInBetween) {
    GameObject* go = MakeObject();
    Transform& t = go->transform();
    // The multiplier badge: grow, wait, then fly home.
    t.SetLocalPosition({4, 4, 0});
    t.SetLocalScale({0, 0, 0});
    Sequence seq = Tweens::NewSequence();
    seq.Append(Tweens::Scale(t, 1.2f, 0.25f).SetEase(Ease::Linear))
        .AppendInterval(0.25f)
        .Append(Tweens::LocalMove(t, {0, 0, 0}, 0.5f).SetEase(Ease::Linear));
    // The scale has run for half of its 0.25 s, so it stands at half of 1.2.
    Run(0.125f);
    EXPECT_NEAR(t.LocalScale().x, 0.6f, 1e-5f);
    EXPECT_EQ(t.LocalPosition(), Vector3(4, 4, 0));
    Run(0.25f);
    EXPECT_NEAR(t.LocalScale().x, 1.2f, 1e-5f);
    EXPECT_EQ(t.LocalPosition(), Vector3(4, 4, 0));  // still in the interval
    // The time is now 0.75 s. The move began at 0.5 and lasts 0.5 s, so x is half way from 4 to 0.
    Run(0.375f);
    EXPECT_NEAR(t.LocalPosition().x, 2.0f, 1e-4f);
    Run(0.25f);
    EXPECT_EQ(t.LocalPosition(), Vector3(0, 0, 0));
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(TweenTest, CallbacksFireOnceEachAtTheirTime) {
    std::vector<int> frames;
    Sequence seq = Tweens::NewSequence();
    auto note = [&] { frames.push_back(static_cast<int>(engine.time().frameCount)); };
    seq.InsertCallback(0.0f, note).InsertCallback(0.25f, note).AppendInterval(0.5f).AppendCallback(note);
    // The inserted callback at 0.25 is part of "the sequence so far": the interval follows it.
    EXPECT_FLOAT_EQ(seq.Duration(), 0.75f);
    Run(1.0f);
    // A callback at time 0 fires on the first frame that runs, not while the sequence is being
    // built.
    EXPECT_EQ(frames, (std::vector<int>{1, Frames(0.25f), Frames(0.75f)}));
}

TEST_F(TweenTest, SpeedBasedMembersMeasureWhenTheSequenceStarts) {
    // The boss's bullet wave: every bullet joined, each speed-based from local zero.
    std::vector<GameObject*> bullets;
    Sequence seq = Tweens::NewSequence();
    const float ranges[] = {2.0f, 4.0f, 1.0f};
    for (float range : ranges) {
        GameObject* b = MakeObject("bullet");
        bullets.push_back(b);
        // With SetSpeedBased the 8 is units per second, not a length. The three ranges take 0.25,
        // 0.5 and 0.125 s.
        seq.Join(Tweens::LocalMoveX(b->transform(), range, 8.0f).SetSpeedBased().SetEase(Ease::Linear));
    }
    seq.SetSpeedBased();  // means nothing on a sequence: its length follows from its members
    bool done = false;
    seq.OnComplete([&] { done = true; });
    EXPECT_NEAR(seq.Duration(), 0.5f, 1e-5f);  // the longest: 4 units at 8 per second
    Run(0.125f);
    EXPECT_NEAR(bullets[0]->transform().LocalPosition().x, 1.0f, 1e-4f);
    // This bullet covers its single unit in exactly 0.125 s and has already arrived, while the
    // first is half way to 2.
    EXPECT_EQ(bullets[2]->transform().LocalPosition().x, 1.0f);
    Run(0.375f);
    EXPECT_TRUE(done);
    for (size_t i = 0; i < bullets.size(); ++i) EXPECT_EQ(bullets[i]->transform().LocalPosition().x, ranges[i]);
}

TEST_F(TweenTest, KillingAMemberLeavesTheRestOfTheSequence) {
    GameObject* a = MakeObject("a");
    GameObject* b = MakeObject("b");
    Sequence seq = Tweens::NewSequence();
    seq.Join(Tweens::LocalMoveX(a->transform(), 4, 0.5f).SetEase(Ease::Linear))
        .Join(Tweens::LocalMoveX(b->transform(), 4, 0.5f).SetEase(Ease::Linear));
    Run(0.125f);
    // Only the member aimed at this object is ended. It stays where it was, at 4 * 0.125 / 0.5 =
    // 1, and the sequence still runs its full half second for the other one.
    EXPECT_EQ(tweens.Kill(a->transform()), 1);
    Run(0.375f);
    EXPECT_NEAR(a->transform().LocalPosition().x, 1.0f, 1e-4f);
    EXPECT_EQ(b->transform().LocalPosition().x, 4.0f);
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(TweenTest, KillingASequenceEndsItsMembers) {
    GameObject* a = MakeObject("a");
    int memberKills = 0;
    bool completed = false;
    Sequence seq = Tweens::NewSequence();
    // The handle is kept so that the member can be inspected after its sequence is gone.
    Tween member = Tweens::LocalMoveX(a->transform(), 4, 0.5f).OnKill([&] { ++memberKills; });
    seq.Append(member).OnComplete([&] { completed = true; });
    Run(0.125f);
    // Killing passes down to the member and fires its OnKill exactly once, but the sequence's
    // OnComplete stays silent because nothing was finished.
    seq.Kill();
    EXPECT_FALSE(member.IsActive());
    EXPECT_EQ(memberKills, 1);
    EXPECT_FALSE(completed);
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(TweenTest, CompletingASequenceFinishesEveryMember) {
    GameObject* a = MakeObject("a");
    std::vector<std::string> events;
    Sequence seq = Tweens::NewSequence();
    seq.Append(Tweens::LocalMoveX(a->transform(), 4, 0.5f).OnComplete([&] { events.push_back("x"); }))
        .AppendCallback([&] { events.push_back("callback"); })
        .Append(Tweens::LocalMoveY(a->transform(), 2, 0.5f).OnComplete([&] { events.push_back("y"); }));
    seq.OnComplete([&] { events.push_back("sequence"); });
    Run(0.125f);
    // Everything still ahead is played out within this call, in timeline order: the rest of the x
    // move, the callback, the whole y move that had not begun, and last the sequence's own
    // completion.
    seq.Complete();
    EXPECT_EQ(a->transform().LocalPosition(), Vector3(4, 2, 0));
    EXPECT_EQ(events, (std::vector<std::string>{"x", "callback", "y", "sequence"}));
}

TEST_F(TweenTest, SequenceLoopsRestartOrYoyoTheirMembers) {
    // Samples fall at 0.125, 0.25, 0.375 and 0.5 s. The second one lies on the loop boundary and
    // already belongs to the second loop, so Restart shows 0 there while Yoyo shows 4. At the end
    // no loop follows, so Restart stays at 4.
    struct Case { LoopType type; std::vector<float> expected; };
    // One 0.25 s move of x to 4, looped twice, sampled every eighth of a second.
    const Case cases[] = {
        {LoopType::Restart, {2, 0, 2, 4}},
        {LoopType::Yoyo, {2, 4, 2, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        GameObject* go = MakeObject();
        int callbacks = 0;
        Sequence seq = Tweens::NewSequence();
        seq.Append(Tweens::LocalMoveX(go->transform(), 4, 0.25f).SetEase(Ease::Linear))
            .InsertCallback(0.1f, [&] { ++callbacks; });
        seq.SetLoops(2, c.type);
        std::vector<float> seen;
        for (int i = 0; i < 4; ++i) {
            Run(0.125f);
            seen.push_back(go->transform().LocalPosition().x);
        }
        for (size_t i = 0; i < seen.size(); ++i) EXPECT_NEAR(seen[i], c.expected[i], 1e-4f) << "sample " << i;
        EXPECT_EQ(callbacks, 2);  // once per loop, forwards or backwards
        EXPECT_FALSE(seq.IsActive());
    }
}

TEST_F(TweenTest, EndlessBlinkingSequenceRunsUnscaledWhileFrozen) {
    float alpha = 1;
    Sequence seq = Tweens::NewSequence();
    seq.Append(Tweens::Value(1, 0, 0.25f, [&](float a) { alpha = a; }).SetEase(Ease::Linear));
    // SetUpdate(true) makes the sequence follow unscaled time; with a time scale of 0 it would
    // otherwise not move.
    seq.SetLoops(kEndlessLoops, LoopType::Restart).SetUpdate(true);
    engine.time().timeScale = 0;
    Run(0.125f);
    EXPECT_NEAR(alpha, 0.5f, 1e-4f);
    Run(2.0f);
    EXPECT_TRUE(seq.IsActive());
    EXPECT_NEAR(alpha, 0.5f, 1e-4f);  // 2.125 s is half way through a loop again
}

TEST_F(TweenTest, NestedSequencesPlayInsideTheirParent) {
    GameObject* go = MakeObject();
    Sequence inner = Tweens::NewSequence();
    inner.Append(Tweens::LocalMoveX(go->transform(), 1, 0.25f).SetEase(Ease::Linear))
        .Append(Tweens::LocalMoveX(go->transform(), 0, 0.25f).SetEase(Ease::Linear));
    Sequence outer = Tweens::NewSequence();
    // The inner sequence occupies 0.25 to 0.75 s of the outer one. The samples at 0.375 and 0.625
    // s catch its two moves half way, one going up and one coming back, which is why both read
    // 0.5.
    outer.AppendInterval(0.25f).Append(inner);
    EXPECT_FLOAT_EQ(outer.Duration(), 0.75f);
    Run(0.375f);
    EXPECT_NEAR(go->transform().LocalPosition().x, 0.5f, 1e-4f);
    Run(0.25f);
    EXPECT_NEAR(go->transform().LocalPosition().x, 0.5f, 1e-4f);
    Run(0.125f);
    EXPECT_EQ(go->transform().LocalPosition().x, 0.0f);
    EXPECT_FALSE(outer.IsActive());
    EXPECT_FALSE(inner.IsActive());
}

TEST_F(TweenTest, SequenceRefusesEntriesItCannotPlay) {
    ScopedLogCapture log;
    GameObject* go = MakeObject();
    Tween started = Tweens::LocalMoveX(go->transform(), 1, 1.0f);
    engine.RunFrames(1);  // it has started on its own
    Sequence seq = Tweens::NewSequence();
    seq.Append(started);
    EXPECT_TRUE(log.Contains("only fresh tweens"));
    // Adding a sequence to itself must have no effect. The duration check below covers this, since
    // only the 0.25 s wait may count.
    seq.Append(seq);
    Tween dead = Tweens::Wait(1.0f);
    dead.Kill();
    seq.Append(dead);
    EXPECT_TRUE(log.Contains("has ended"));
    // An endless member would leave later entries without a start time, so it is accepted but cut
    // to a single loop, and a log line says so.
    Tween endless = Tweens::Wait(0.25f).SetLoops(kEndlessLoops);
    seq.Append(endless);
    EXPECT_TRUE(log.Contains("plays one loop"));
    EXPECT_FLOAT_EQ(seq.Duration(), 0.25f);
    Sequence other = Tweens::NewSequence();
    other.Append(endless);  // already in a sequence
    EXPECT_FLOAT_EQ(other.Duration(), 0.0f);
    // One frame is enough to start the sequence and close it to further entries.
    engine.RunFrames(1);
    seq.AppendCallback([] {});
    EXPECT_TRUE(log.Contains("once it has started"));
    // The started tween goes on by itself, untouched by the refusal.
    Run(1.0f);
    EXPECT_EQ(go->transform().LocalPosition().x, 1.0f);
}

TEST_F(TweenTest, PausingASequenceHoldsItsMembers) {
    GameObject* go = MakeObject();
    Tween member = Tweens::LocalMoveX(go->transform(), 1, 0.5f).SetEase(Ease::Linear);
    Sequence seq = Tweens::NewSequence();
    seq.Append(member);
    Run(0.125f);
    seq.Pause();
    // The member was not paused directly; it reports the state of the sequence that drives it.
    EXPECT_FALSE(member.IsPlaying());
    // Half a second passes without progress, so x stays at 0.125 / 0.5 = 0.25. After Play the
    // remaining 0.375 s is just enough to finish.
    Run(0.5f);
    EXPECT_NEAR(go->transform().LocalPosition().x, 0.25f, 1e-4f);
    seq.Play();
    Run(0.375f);
    EXPECT_EQ(go->transform().LocalPosition().x, 1.0f);
}

TEST_F(TweenTest, DestroyedMemberTargetLeavesTheSequenceRunning) {
    GameObject* a = MakeObject("a");
    GameObject* b = MakeObject("b");
    bool done = false;
    Sequence seq = Tweens::NewSequence();
    seq.Join(Tweens::LocalMoveX(a->transform(), 4, 0.5f)).Join(Tweens::LocalMoveX(b->transform(), 4, 0.5f));
    seq.OnComplete([&] { done = true; });
    Run(0.125f);
    // The lost member does not shorten or stop the timeline: completion still comes at 0.5 s, and
    // the other member still arrives.
    Destroy(a);
    Run(0.375f);
    EXPECT_TRUE(done);
    EXPECT_EQ(b->transform().LocalPosition().x, 4.0f);
}

TEST_F(TweenTest, RestartedSequenceReplaysFromTheStart) {
    GameObject* go = MakeObject();
    int callbacks = 0;
    Sequence seq = Tweens::NewSequence();
    seq.Append(Tweens::LocalMoveX(go->transform(), 4, 0.5f).SetEase(Ease::Linear)).InsertCallback(0.0f, [&] { ++callbacks; });
    Run(0.25f);
    seq.Restart();
    // Restart puts the member back at its start value within the call, before another frame runs.
    EXPECT_EQ(go->transform().LocalPosition().x, 0.0f);
    Run(0.125f);
    EXPECT_NEAR(go->transform().LocalPosition().x, 1.0f, 1e-4f);
    // The callback at time 0 fires again on the replay, once for each start.
    EXPECT_EQ(callbacks, 2);
}

}  // namespace
}  // namespace rb::test

namespace rb::test {
namespace {

TEST_F(TweenTest, MemberDelayAndLoopsCountInItsSpan) {
    // The delay is counted once and the length once per loop. The last case takes 0.125 + 3 * 0.25
    // + 0.5 = 1.375 s, the final 0.5 being the wait that follows, and its incremental loops add 2
    // each time to end at 6.
    struct Case { const char* name; float delay; int loops; LoopType type; float expectedDuration; float expectedEndX; };
    const Case cases[] = {
        {"plain", 0, 1, LoopType::Restart, 0.75f, 2},
        {"delayed", 0.25f, 1, LoopType::Restart, 1.0f, 2},
        {"yoyo twice", 0, 2, LoopType::Yoyo, 1.0f, 0},
        {"incremental thrice", 0.125f, 3, LoopType::Incremental, 1.375f, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* go = MakeObject();
        bool followerStarted = false;
        Sequence seq = Tweens::NewSequence();
        seq.Append(Tweens::LocalMoveX(go->transform(), 2, 0.25f).SetDelay(c.delay).SetLoops(c.loops, c.type))
            .Append(Tweens::Wait(0.5f).OnStart([&] { followerStarted = true; }));
        EXPECT_FLOAT_EQ(seq.Duration(), c.expectedDuration);
        // Stops one frame short of the follower's start, so that the next single frame shows it
        // begins neither early nor late.
        Run(c.expectedDuration - 0.5f - kFrame);
        EXPECT_FALSE(followerStarted);
        Run(kFrame);
        EXPECT_TRUE(followerStarted);
        EXPECT_NEAR(go->transform().LocalPosition().x, c.expectedEndX, 1e-4f);
        Run(0.5f);
        EXPECT_FALSE(seq.IsActive());
    }
}

TEST(TweenDeterminism, SameSeedShakesTheSameWay) {
    // Each call builds a new engine with the same seed and destroys it on return, so no random
    // state passes from one recording to the next. Both axes are sampled after each of the 32
    // frames, and the comparison is exact, without tolerance.
    auto record = [] {
        Engine engine({.deterministic = true, .frameTime = kFrame, .seed = 42});
        GameObject* go = engine.scenes().CreateEmptyActiveScene().CreateObject("platform");
        Tweens::ShakePosition(go->transform(), 0.5f, {1, 1, 0}, 20, 90, true);
        std::vector<float> path;
        for (int i = 0; i < Frames(0.5f); ++i) {
            engine.RunFrames(1);
            path.push_back(go->transform().LocalPosition().x);
            path.push_back(go->transform().LocalPosition().y);
        }
        return path;
    };
    const std::vector<float> first = record();
    EXPECT_EQ(first, record());
}

}  // namespace
}  // namespace rb::test
