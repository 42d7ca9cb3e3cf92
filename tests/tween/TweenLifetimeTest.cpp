/*
 * Covers how tweens end and what their handles do afterwards: targets destroyed, kills by target,
 * by id or for everything, callbacks that change the set of tweens during an update, and engines
 * that go away first. The common rule is that a handle may outlive its tween, its target and even
 * its engine, and then reports inactive and ignores calls. Tweens aimed at an object are found
 * through that object or its transform, and the manager returns how many it affected. Most tests
 * share the fixture's engine, while the TweenEngine ones control engine lifetime themselves.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "TweenFixture.h"
#include "engine/core/Log.h"

namespace rb::test {
namespace {

// An empty component, needed only as a tween target that is neither an object nor a transform.
class Painter : public Component {};

TEST_F(TweenTest, DestroyedTargetEndsQuietly) {
    GameObject* go = MakeObject();
    Transform& tr = go->transform();
    bool heard = false;
    Tween move = Tweens::LocalMoveX(tr, 10, 1.0f).OnComplete([&] { heard = true; }).OnKill([&] { heard = true; });
    int setterCalls = 0;
    Painter* painter = go->AddComponent<Painter>();
    // Aimed at the component rather than the object; it must end as well, because the component
    // goes down with its object.
    Tween value = Tweens::Value(0, 1, 1.0f, [&](float) { ++setterCalls; }).SetTarget(*painter);
    Run(0.25f);
    // Proves that the setter was running before the destruction; otherwise an unchanged count
    // later would show nothing.
    ASSERT_GT(setterCalls, 0);
    const int callsBefore = setterCalls;
    Destroy(go);
    // Same frame as the destruction request, then well past the end.
    Run(2.0f);
    EXPECT_EQ(setterCalls, callsBefore);
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(value.IsActive());
    // Losing the target is neither a completion nor a kill, so neither callback may fire.
    EXPECT_FALSE(heard);
    EXPECT_EQ(tweens.ActiveCount(), 0);
    // Handles of the ended tweens are safe to use.
    move.Kill(true);
    move.Complete();
    move.Restart();
    move.SetEase(Ease::InQuad).Pause().Play();
    // An ended tween has no length left to report, so its handle answers 0.
    EXPECT_EQ(move.Duration(), 0.0f);
}

TEST_F(TweenTest, DestroyingATargetBetweenFramesStopsItsSetterAtOnce) {
    GameObject* go = MakeObject();
    Painter* painter = go->AddComponent<Painter>();
    int calls = 0;
    Tweens::Value(0, 1, 1.0f, [&](float) { ++calls; }).SetTarget(*go);
    Tweens::Value(0, 1, 1.0f, [&](float) { ++calls; }).SetTarget(*painter);
    Run(0.125f);
    // The count is taken after the last normal frame, so a single setter call in the frame that
    // handles the destruction would show up.
    const int before = calls;
    Destroy(painter);
    Destroy(go);  // still in memory until the frame ends, but already gone for tweens
    engine.RunFrames(1);
    EXPECT_EQ(calls, before);
}

TEST_F(TweenTest, KillAllOfATargetLeavesOthersRunning) {
    GameObject* a = MakeObject("a");
    GameObject* b = MakeObject("b");
    Tweens::LocalMoveX(a->transform(), 1, 1.0f);
    Tweens::Scale(a->transform(), 2.0f, 1.0f);
    Tweens::Value(0, 1, 1.0f, [](float) {}).SetTarget(*a);
    Tween other = Tweens::LocalMoveX(b->transform(), 1, 1.0f);
    Run(0.25f);
    // Three tweens count for the object: two made through its transform and one tied to it by
    // SetTarget. The kill through the transform finds the same three.
    EXPECT_EQ(tweens.TweensOf(*a), 3);
    EXPECT_EQ(tweens.Kill(a->transform()), 3);
    EXPECT_EQ(tweens.TweensOf(*a), 0);
    const Vector3 where = a->transform().LocalPosition();
    Run(0.25f);
    EXPECT_EQ(a->transform().LocalPosition(), where);
    EXPECT_TRUE(other.IsActive());
    // Nothing is left to end, and the result is a count of 0 rather than an error.
    EXPECT_EQ(tweens.Kill(a->transform()), 0);
}

TEST_F(TweenTest, TargetWideCompletePauseAndToggle) {
    GameObject* a = MakeObject("a");
    GameObject* b = MakeObject("b");
    bool completed = false;
    Tweens::LocalMoveX(a->transform(), 4, 1.0f).OnComplete([&] { completed = true; });
    Tween rival = Tweens::LocalMoveX(b->transform(), 4, 1.0f).SetEase(Ease::Linear);
    // Completing moves the tween to its end value and fires OnComplete within the call, without
    // running a frame.
    EXPECT_EQ(tweens.Complete(a->transform()), 1);
    EXPECT_TRUE(completed);
    EXPECT_EQ(a->transform().LocalPosition().x, 4.0f);

    EXPECT_EQ(tweens.Pause(b->transform()), 1);
    Run(0.25f);
    EXPECT_EQ(b->transform().LocalPosition().x, 0.0f);
    EXPECT_EQ(tweens.TogglePause(b->transform()), 1);  // the rival's green light
    Run(0.25f);
    // Time spent paused does not count: only the 0.25 s after the toggle moves it, giving 4 * 0.25
    // = 1.
    EXPECT_NEAR(b->transform().LocalPosition().x, 1.0f, 1e-4f);
    EXPECT_EQ(tweens.TogglePause(b->transform()), 1);
    EXPECT_FALSE(rival.IsPlaying());
}

TEST_F(TweenTest, PauseAllHoldsEveryTweenUntilPlayAll) {
    GameObject* a = MakeObject("a");
    Tween t1 = Tweens::LocalMoveX(a->transform(), 1, 1.0f);
    Tween t2 = Tweens::Value(0, 1, 1.0f, [](float) {});
    // The pause applies to the tweens that exist at this moment and is not a lasting mode, so the
    // popup's tween made below runs normally.
    EXPECT_EQ(tweens.PauseAll(), 2);
    // A popup opened while paused still animates.
    GameObject* popup = MakeObject("popup");
    popup->transform().SetLocalScale({0, 0, 0});
    Tweens::Scale(popup->transform(), 1.0f, 0.25f).SetEase(Ease::OutBack).SetUpdate(true);
    Run(0.25f);
    // OutBack rises above 1 on the way, yet the finished scale is exactly 1.
    EXPECT_EQ(popup->transform().LocalScale(), Vector3(1, 1, 1));
    EXPECT_EQ(a->transform().LocalPosition().x, 0.0f);
    // Only the two paused tweens are counted; the popup's has already finished.
    EXPECT_EQ(tweens.PlayAll(), 2);
    EXPECT_TRUE(t1.IsPlaying());
    EXPECT_TRUE(t2.IsPlaying());
}

TEST_F(TweenTest, KillAllWithAndWithoutCompletion) {
    for (bool complete : {false, true}) {
        SCOPED_TRACE(complete);
        int completions = 0, kills = 0;
        for (int i = 0; i < 3; ++i)
            Tweens::Wait(1.0f).OnComplete([&] { ++completions; }).OnKill([&] { ++kills; });
        // OnKill fires in both passes. OnComplete fires only when completion is asked for.
        EXPECT_EQ(tweens.KillAll(complete), 3);
        EXPECT_EQ(completions, complete ? 3 : 0);
        EXPECT_EQ(kills, 3);
        EXPECT_EQ(tweens.ActiveCount(), 0);
    }
}

TEST_F(TweenTest, KillById) {
    Tween a = Tweens::Wait(1.0f).SetId(7);
    Tween b = Tweens::Wait(1.0f).SetId(8);
    EXPECT_EQ(tweens.KillById(7), 1);
    EXPECT_FALSE(a.IsActive());
    EXPECT_TRUE(b.IsActive());
}

TEST_F(TweenTest, CallbacksMayKillAndMakeTweensMidUpdate) {
    GameObject* go = MakeObject();
    int updates = 0;
    // Declared before the tween is made, so that the callback can capture the handle by reference
    // and see the value assigned to it afterwards.
    Tween self;
    self = Tweens::LocalMoveX(go->transform(), 1, 1.0f).OnUpdate([&] {
        if (++updates == 3) self.Kill();
    });
    // Completion restarts a fresh tween on the same target, as owners do; the new one waits
    // for the next frame and its own time.
    int chained = 0;
    Tween chain;
    Tweens::Wait(kFrame).OnComplete([&] {
        chain = Tweens::Value(0, 1, 1.0f, [&](float) { ++chained; });
    });
    // Many tweens made inside a callback force the storage to grow while it is being walked.
    Tweens::Wait(kFrame).OnComplete([&] {
        for (int i = 0; i < 1000; ++i) Tweens::Wait(1.0f);
    });
    engine.RunFrames(1);
    // The chained tween was made during this frame's update and must not receive any of its time.
    // The five frames that follow give it exactly five setter calls.
    EXPECT_EQ(chained, 0);
    EXPECT_TRUE(chain.IsActive());
    engine.RunFrames(5);
    EXPECT_EQ(updates, 3);
    EXPECT_FALSE(self.IsActive());
    EXPECT_EQ(chained, 5);
    // The 1000 waits and the chained tween remain. The self-killed move and the two one-frame
    // waits are gone.
    EXPECT_EQ(tweens.ActiveCount(), 1001);
}

TEST_F(TweenTest, OnKillMayKillOtherTweensOfTheSameTarget) {
    GameObject* go = MakeObject();
    Tween second;
    int kills = 0;
    // Captures the still empty handle by reference; it is filled in on the next statement, before
    // any kill happens.
    Tweens::LocalMoveX(go->transform(), 1, 1.0f).OnKill([&] { ++kills; second.Kill(); });
    second = Tweens::Scale(go->transform(), 2.0f, 1.0f).OnKill([&] { ++kills; });
    // The second one is already gone when the target-wide kill reaches it.
    EXPECT_EQ(tweens.Kill(go->transform()), 1);
    EXPECT_EQ(kills, 2);
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(TweenTest, ReusedSlotsDoNotReviveOldHandles) {
    Tween old = Tweens::Wait(1.0f);
    old.Kill();
    Tween fresh = Tweens::Wait(1.0f);
    EXPECT_FALSE(old.IsActive());
    EXPECT_TRUE(fresh.IsActive());
    // A stale handle must not act on the newer tween, even if that tween took over the place the
    // old one left.
    old.Kill();
    EXPECT_TRUE(fresh.IsActive());
    EXPECT_FALSE(old == fresh);
}

TEST(TweenEngine, HandlesOutliveTheirEngineSafely) {
    Tween survivor;
    {
        Engine engine({.deterministic = true});
        Scene& scene = engine.scenes().CreateEmptyActiveScene();
        GameObject* go = scene.CreateObject("thing");
        survivor = Tweens::LocalMoveX(go->transform(), 1, 1.0f).OnKill([] {});
        engine.RunFrames(2);
        EXPECT_TRUE(survivor.IsActive());
    }
    EXPECT_FALSE(survivor.IsActive());
    survivor.Kill(true);
    survivor.Pause();
    EXPECT_EQ(survivor.Elapsed(), 0.0f);
}

TEST(TweenEngine, EachEngineRunsItsOwnTweens) {
    Engine first({.deterministic = true, .frameTime = kFrame});
    GameObject* a = first.scenes().CreateEmptyActiveScene().CreateObject("a");
    Engine second({.deterministic = true, .frameTime = kFrame});
    GameObject* b = second.scenes().CreateEmptyActiveScene().CreateObject("b");
    EXPECT_NE(&TweenManager::Of(first), &TweenManager::Of(second));
    // Both engines exist by now, so a tween has to be placed by the engine its target belongs to,
    // not by whichever engine was made last.
    Tweens::LocalMoveX(a->transform(), 1, 0.25f);
    Tweens::LocalMoveX(b->transform(), 1, 0.25f);
    first.RunFrames(Frames(0.25f));
    EXPECT_EQ(a->transform().LocalPosition().x, 1.0f);
    // The second engine has not run a frame, so its object has not moved and its tween is still
    // waiting.
    EXPECT_EQ(b->transform().LocalPosition().x, 0.0f);
    EXPECT_EQ(TweenManager::Of(second).ActiveCount(), 1);
}

TEST(TweenEngine, NoEngineMeansNoTweenAndALogLine) {
    // Stops the test if another engine is still alive, since the tween below would then find one.
    ASSERT_EQ(Engine::Current(), nullptr);
    ScopedLogCapture log;
    Tween t = Tweens::Value(0, 1, 1.0f, [](float) {});
    EXPECT_FALSE(t.IsActive());
    EXPECT_TRUE(log.Contains("no engine"));
}

TEST_F(TweenTest, TweensRunAfterUpdateAndBeforeLateUpdate) {
    struct Probe : Component {
        Transform* watched = nullptr;
        std::vector<float>* log = nullptr;
        // Update and LateUpdate write to the same log, so the order of the entries shows where in
        // the frame the tween moved the object.
        void Update() override { log->push_back(watched->LocalPosition().x); }
        void LateUpdate() override { log->push_back(watched->LocalPosition().x); }
    };
    GameObject* go = MakeObject();
    std::vector<float> log;
    Probe* probe = MakeObject("probe")->AddComponent<Probe>();
    probe->watched = &go->transform();
    probe->log = &log;
    Tweens::LocalMoveX(go->transform(), 1, 2 * kFrame).SetEase(Ease::Linear);
    engine.RunFrames(1);
    // One frame is half of the two-frame tween: Update still sees 0, and LateUpdate of the same
    // frame already sees 0.5.
    EXPECT_EQ(log, (std::vector<float>{0.0f, 0.5f}));
}

}  // namespace
}  // namespace rb::test

namespace rb::test {
namespace {

TEST_F(TweenTest, GlobalShortcutsReachTheCurrentEngine) {
    GameObject* a = MakeObject("a");
    Tweens::LocalMoveX(a->transform(), 4, 1.0f);
    // A plain wait has no object of its own; SetTarget makes the calls by transform below include
    // it, hence the counts of 2.
    Tween timer = Tweens::Wait(1.0f).SetTarget(*a);
    EXPECT_EQ(Tweens::Pause(a->transform()), 2);
    EXPECT_EQ(Tweens::PlayAll(), 2);
    EXPECT_EQ(Tweens::Complete(a->transform()), 2);
    EXPECT_EQ(a->transform().LocalPosition().x, 4.0f);
    EXPECT_FALSE(timer.IsActive());
    Tweens::Wait(1.0f);
    // The earlier two were completed, so only the wait made just above is left to kill.
    EXPECT_EQ(Tweens::KillAll(), 1);
}

TEST_F(TweenTest, TransformTweensKeepTheirObjectAsTarget) {
    ScopedLogCapture log;
    GameObject* moved = MakeObject("moved");
    GameObject* other = MakeObject("other");
    // A transform tween writes to its own object, so aiming it elsewhere is refused with a log
    // line. Otherwise the destruction of the moved object would go unnoticed.
    Tween t = Tweens::LocalMoveX(moved->transform(), 4, 1.0f).SetTarget(*other);
    EXPECT_TRUE(log.Contains("keeps its object"));
    Destroy(moved);
    engine.RunFrames(2);  // the moved object is gone; its tween must not write to it
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(tweens.Kill(*other), 0);
}

}  // namespace
}  // namespace rb::test

namespace rb::test {
namespace {

TEST_F(TweenTest, TweenMadeInACallbackWaitsForTheNextFrameEvenInAReusedSlot) {
    int calls = 0;
    Tween victim;
    Tween fresh;
    // The first tween's completion frees the second's place and fills it with a new tween,
    // which the same update pass would otherwise reach and run with this frame's time.
    Tweens::Wait(kFrame).OnComplete([&] {
        victim.Kill();
        fresh = Tweens::Value(0, 1, 1.0f, [&](float) { ++calls; });
    });
    // Made after the one-frame wait, so the update pass gets to it only after that wait's callback
    // has replaced it.
    victim = Tweens::Wait(1.0f);
    engine.RunFrames(1);
    EXPECT_TRUE(fresh.IsActive());
    EXPECT_EQ(calls, 0);
    engine.RunFrames(1);
    EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace rb::test

namespace rb::test {
namespace {

TEST_F(TweenTest, HandleCallsAfterTheTargetIsFreedNeverTouchIt) {
    // The object goes between two tween updates; every call on the handles must leave its
    // freed memory alone (the sanitizer build checks the reads and writes).
    struct Case { const char* name; void (*call)(Tween&); };
    const Case cases[] = {
        {"Duration", [](Tween& t) { (void)t.Duration(); }},
        {"Restart", [](Tween& t) { t.Restart(); }},
        {"Complete", [](Tween& t) { t.Complete(); }},
        {"Kill complete", [](Tween& t) { t.Kill(true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* go = MakeObject();
        bool heard = false;
        // Speed-based: 3 units at 2 per second take 1.5 s, so after four frames the tween is still
        // far from its end.
        Tween t = Tweens::LocalMoveX(go->transform(), 3, 2).SetSpeedBased().OnComplete([&] { heard = true; });
        Run(0.0625f);
        // Frees the object at once, unlike Destroy, which waits for the end of the frame. The
        // handle call on the next line therefore comes before any update could notice the loss.
        scene.DestroyImmediate(go);
        c.call(t);
        engine.RunFrames(1);
        EXPECT_FALSE(t.IsActive());
        // Complete and Kill(true) would normally fire this callback, but with the target gone they
        // must not.
        EXPECT_FALSE(heard);
    }
}

TEST_F(TweenTest, RestartLoopOfASequenceSkipsAFreedMember) {
    GameObject* a = MakeObject("a");
    GameObject* b = MakeObject("b");
    Sequence seq = Tweens::NewSequence();
    seq.Append(Tweens::LocalMoveX(a->transform(), 1, 0.25f)).Append(Tweens::LocalMoveX(b->transform(), 1, 0.25f));
    seq.SetLoops(3);
    // At 0.375 s the first move is over and the second is half way, so the restart has to rewind
    // both.
    Run(0.375f);
    scene.DestroyImmediate(a);
    seq.Restart();  // rewinds every member, the freed one included
    // Three loops of 0.5 s make 1.5 s, the full length counted from the restart.
    Run(1.5f);
    EXPECT_FALSE(seq.IsActive());
    EXPECT_EQ(b->transform().LocalPosition().x, 1.0f);
}

TEST_F(TweenTest, SequenceEaseReshapesItsTimeline) {
    GameObject* go = MakeObject();
    Sequence seq = Tweens::NewSequence();
    seq.Append(Tweens::LocalMoveX(go->transform(), 4, 0.5f).SetEase(Ease::Linear));
    // The sequence's ease bends its overall progress before the linear member sees it: half time
    // becomes 0.5^2 = 0.25, which gives 4 * 0.25 = 1.
    seq.SetEase(Ease::InQuad);
    Run(0.25f);
    EXPECT_NEAR(go->transform().LocalPosition().x, 1.0f, 1e-4f);  // a quarter of the way at half time
    Run(0.25f);
    EXPECT_EQ(go->transform().LocalPosition().x, 4.0f);
}

}  // namespace
}  // namespace rb::test
