/*
 * Checks the ball's animation part by what its skeleton reports: mood and death animations on
 * track 0, extras on track 1, and the skin it wears. Each test lays a floor, makes a ball and runs
 * one frame before reading the skeleton. One test also changes the engine's shared time scale, so
 * it measures in real seconds and puts the scale back.
 */
#include <gtest/gtest.h>

#include "BallFixture.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/platform/KeyValueStore.h"
#include "game/data/GameDataManager.h"

using namespace balltest;

namespace {

SkeletonAnimation& SkeletonOf(BallScene& s) { return *s.ball->Find(BallPrefab::kIcon)->GetComponent<SkeletonAnimation>(); }

// Leaves a single hit point so that damage of 1 is enough to kill, whatever health the ball
// started with.
void Kill(BallScene& s, DamageType type) {
    GameObject* hazard = s.scene->CreateObject("Hazard");
    hazard->transform().SetPosition({3, 0.5f, 0});
    s.health().currentHp = 1;
    s.controller->Damage(type, 1, hazard, true);
}

// Real seconds from now until done is set; -1 when it never is within maxSeconds.
double SecondsUntil(BallScene& s, const bool& done, double maxSeconds) {
    // Unscaled time keeps counting at time scale 0. The flag comes in by reference because a
    // callback flips it while the frames run, so it is read again before each frame.
    const double start = Time::unscaledTime();
    for (int i = 0; i < BallScene::Frames(maxSeconds) && !done; ++i) s.engine.RunFrames(1);
    return done ? Time::unscaledTime() - start : -1;
}

}  // namespace

TEST(BallAnimation, StartsIdleInItsSkin) {
    BallScene s;
    s.Floor();
    s.MakeBall();
    s.engine.RunFrames(1);
    ASSERT_TRUE(SkeletonOf(s).valid()) << "the ball skeleton ships in content/skeletons";
    EXPECT_EQ(SkeletonOf(s).CurrentAnimationName(0), "idle");
    s.controller->animation->SetSkin("panda");
    EXPECT_EQ(SkeletonOf(s).skeleton()->SkinName(), "panda");
}

TEST(BallAnimation, MoodCallsOnADeadBallAreIgnoredButSmileWithoutAControllerPlays) {
    BallScene s;
    s.Floor();
    s.MakeBall();
    s.engine.RunFrames(1);
    Kill(s, DamageType::Enemy);
    ASSERT_EQ(SkeletonOf(s).CurrentAnimationName(0), "die");
    using Mood = void (BallAnimation::*)();
    // Member pointers let one loop try the three moods; each must leave "die" on track 0.
    const Mood moods[] = {&BallAnimation::PlayIdle, &BallAnimation::PlaySmile, &BallAnimation::PlayHurt};
    BallAnimation* ballAnimation = s.controller->animation;
    for (Mood call : moods) {
        (ballAnimation->*call)();
        EXPECT_EQ(SkeletonOf(s).CurrentAnimationName(0), "die");
    }

    // A race ball: the same part with no controller.
    GameObject* rival = s.scene->CreateObject("Rival");
    auto* skeleton = rival->AddComponent<SkeletonAnimation>("ball");
    auto* animation = rival->AddComponent<BallAnimation>();
    // No controller is involved here, so the test hands the skeleton over itself.
    animation->skeleton = skeleton;
    animation->PlaySmile();
    EXPECT_EQ(skeleton->CurrentAnimationName(0), "smile");
}

TEST(BallAnimation, TheDeathHandOverWaitsOneRealSecondFromTheStartOfDie) {
    struct Case {
        DamageType type;
        float timeScale;
    };
    // The Object case runs at time scale 0 to show that the wait ignores game time. Water plays
    // "drowning" first, so its length is added: a drowning of 0.8 s would give 1.8 s, the others
    // 1.0 s.
    for (Case c : {Case{DamageType::Enemy, 1.0f}, Case{DamageType::Object, 0.0f}, Case{DamageType::Water, 1.0f}}) {
        SCOPED_TRACE(testing::Message() << ToString(c.type) << " at time scale " << c.timeScale);
        BallScene s;
        s.Floor();
        s.MakeBall();
        s.engine.RunFrames(1);
        SkeletonAnimation& skel = SkeletonOf(s);
        const float drowning = skel.data()->FindAnimation("drowning")->duration;
        ASSERT_GT(drowning, 0.0f);
        Time::SetTimeScale(c.timeScale);
        bool done = false;
        s.controller->animation->PlayDie(c.type, [&done] { done = true; });
        const double expected = c.type == DamageType::Water ? drowning + 1.0 : 1.0;
        // Frames are the finest step the wait can be seen in, so two frames at 60 a second are
        // allowed either way.
        EXPECT_NEAR(SecondsUntil(s, done, 5.0), expected, 2.0 / 60.0);
        EXPECT_EQ(skel.CurrentAnimationName(0), "die");
        // The time scale outlives the scene, so it goes back to 1 before the next case builds its
        // own.
        Time::SetTimeScale(1.0f);
    }
}

TEST(BallAnimation, PauseFreezesTheSkeletonWhereItStands) {
    BallScene s;
    s.Floor();
    s.MakeBall();
    s.engine.RunFrames(1);
    auto entry = SkeletonOf(s).SetAnimation(0, "revive", false);
    s.Run(0.1);
    // The flag reads backwards from the name: false freezes the skeleton, true lets it run on.
    s.controller->animation->PauseAnim(false);
    const float frozenAt = entry->TrackTime();
    s.Run(0.5);
    EXPECT_FLOAT_EQ(entry->TrackTime(), frozenAt);
    s.controller->animation->PauseAnim(true);
    s.Run(0.1);
    EXPECT_NEAR(entry->TrackTime(), frozenAt + 0.1f, 0.02f);
}

TEST(BallAnimation, ReviveReturnsToIdleWhenItCompletes) {
    BallScene s;
    s.Floor();
    s.MakeBall();
    s.engine.RunFrames(1);
    s.controller->animation->PlayRevive();
    EXPECT_EQ(SkeletonOf(s).CurrentAnimationName(0), "revive");
    const float length = SkeletonOf(s).data()->FindAnimation("revive")->duration;
    // The length comes from the skeleton data, so the test still holds when the animation is
    // retimed; the extra 0.05 s gets past its end.
    s.Run(length + 0.05);
    EXPECT_EQ(SkeletonOf(s).CurrentAnimationName(0), "idle");
}

TEST(BallAnimation, ExtrasChainOnTrackOne) {
    BallScene s;
    s.Floor();
    s.MakeBall();
    s.engine.RunFrames(1);
    auto& mix = s.controller->animation->mix;
    ASSERT_FALSE(mix.empty());
    s.controller->animation->PlayMix();
    // Waiting out the longest extra means that whichever one was playing has ended by the check,
    // so a valid name on track 1 shows that another followed.
    float longest = 0;
    for (const auto& name : mix) longest = std::max(longest, SkeletonOf(s).data()->FindAnimation(name)->duration);
    for (int round = 0; round < 3; ++round) {
        s.Run(longest + 0.05);
        const std::string now = SkeletonOf(s).CurrentAnimationName(1);
        EXPECT_NE(std::find(mix.begin(), mix.end(), now), mix.end()) << "track 1 plays \"" << now << "\"";
    }
    // With no extras, nothing plays and nothing breaks.
    s.controller->animation->mix.clear();
    // Emptying the list does not take away what is already on the track, so the track is cleared
    // too; otherwise the check below could see an old extra.
    SkeletonOf(s).ClearTrack(1);
    s.controller->animation->PlayMix();
    EXPECT_EQ(SkeletonOf(s).CurrentAnimationName(1), "");
}

TEST(BallAnimation, InitWearsTheSkinTheDataManagerNamesForPlay) {
    BallScene s;
    // The data manager is set up before the ball is made, so the chosen skin is there to be read
    // when the ball starts.
    GameObject* dataObject = s.scene->CreateObject("GameData");
    auto* data = dataObject->AddComponent<GameDataManager>();
    data->saveService = std::make_shared<platform::KeyValueStore>("");
    data->startData = StartData{1, 3, "classic"};
    data->LoadUserData();
    data->UnlockSkin("panda");
    data->SetSkin("panda");
    // Stops here if the choice did not take, so that a failure further down points at the ball and
    // not at the data.
    ASSERT_EQ(data->GetSkinInGame(), "panda");
    s.Floor();
    s.MakeBall();
    s.engine.RunFrames(1);
    EXPECT_EQ(SkeletonOf(s).skeleton()->SkinName(), "panda");
    EXPECT_EQ(SkeletonOf(s).CurrentAnimationName(0), "idle");
}
