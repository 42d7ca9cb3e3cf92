/*
 * Checks skeletons on two levels. The first tests work on a bare Skeleton or its data: bone values
 * are set by hand and turned into world transforms, skins are swapped, and quads are read back.
 * The later ones use a SkeletonAnimation component in a running engine, where frames advance the
 * tracks, and check what rebuilding, resetting and the two time scales do to playback. Both levels
 * use the same test data.
 */
#include <gtest/gtest.h>

#include "anim/AnimTestData.h"
#include "engine/anim/AnimationState.h"
#include "engine/anim/Skeleton.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace {

using rb::Skeleton;
using rb::Vector2;

struct ChainCase {
    const char* name;
    // Rotations are in degrees, with positive turning x towards y.
    float rootRotation, armRotation, armScale;
    bool flipX;
    Vector2 arm, hand, handTip;  // world origins of arm and hand, and the hand's local (1, 0)
};

class TwoBoneChain : public ::testing::TestWithParam<ChainCase> {};

TEST_P(TwoBoneChain, WorldTransformsFollowTheParents) {
    const ChainCase& c = GetParam();
    Skeleton s(rbtest::TestData());
    s.bones()[0].rotation = c.rootRotation;
    s.bones()[1].rotation = c.armRotation;
    s.bones()[1].scaleX = s.bones()[1].scaleY = c.armScale;
    s.flipX = c.flipX;
    // Values set on the bones reach the world transforms through this call, so it must come after
    // them.
    s.UpdateWorldTransform();
    auto near = [&](Vector2 got, Vector2 want, const char* what) {
        EXPECT_NEAR(got.x, want.x, 1e-5f) << c.name << " " << what;
        EXPECT_NEAR(got.y, want.y, 1e-5f) << c.name << " " << what;
    };
    near(s.bones()[1].world.Apply({0, 0}), c.arm, "arm");
    near(s.bones()[2].world.Apply({0, 0}), c.hand, "hand");
    near(s.bones()[2].world.Apply({1, 0}), c.handTip, "hand tip");
}

// The arm sits 1 from the root and the hand 2 along the arm. Turning the arm by 90 sends the hand
// to (1, 0) + (0, 2) = (1, 2). Scaling it by 2 stretches what hangs from it but not its own
// offset: the hand is at 1 + 2 * 2 = 5 and the tip at 5 + 2 = 7. Mirroring negates x at the end,
// so (1, 2) becomes (-1, 2).
INSTANTIATE_TEST_SUITE_P(
    Chain, TwoBoneChain,
    ::testing::Values(ChainCase{"setup", 0, 0, 1, false, {1, 0}, {3, 0}, {4, 0}},
                      ChainCase{"arm turned", 0, 90, 1, false, {1, 0}, {1, 2}, {1, 3}},
                      ChainCase{"root and arm turned", 90, 90, 1, false, {0, 1}, {-2, 1}, {-3, 1}},
                      ChainCase{"arm scaled", 0, 0, 2, false, {1, 0}, {5, 0}, {7, 0}},
                      ChainCase{"mirrored", 0, 90, 1, true, {-1, 0}, {-1, 2}, {-1, 3}}));

TEST(Skeleton, SkinChangeShowsAtOnceAndFallsBackToDefault) {
    Skeleton s(rbtest::TestData());
    EXPECT_EQ(s.slots()[0].attachment->region, "ball/body");
    ASSERT_TRUE(s.SetSkin("red"));
    EXPECT_EQ(s.slots()[0].attachment->region, "ball/skin/red");
    EXPECT_EQ(s.slots()[1].attachment->region, "face/idle") << "slots the skin leaves alone keep the default";
    {
        rb::ScopedLogCapture log;
        // An unknown skin is refused with a log line, and the current one stays on.
        EXPECT_FALSE(s.SetSkin("nope"));
        EXPECT_TRUE(log.Contains("nope"));
    }
    EXPECT_EQ(s.SkinName(), "red");
    ASSERT_TRUE(s.SetSkin("blue"));
    EXPECT_EQ(s.slots()[0].attachment->region, "ball/skin/blue");
}

TEST(Skeleton, SkinNamesKeepStoredOrderWithoutDefault) {
    auto data = rbtest::TestData();
    EXPECT_EQ(data->SkinNames(), (std::vector<std::string>{"red", "blue"}));
}

TEST(Skeleton, QuadsFollowDrawOrderAndSkipHiddenSlots) {
    Skeleton s(rbtest::TestData());
    s.UpdateWorldTransform();
    // An identity matrix with a shift of 10 in x: the face, on the arm at 1, lands at 11.
    auto quads = s.Quads(rb::Affine2{1, 0, 0, 1, 10, 0});
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_EQ(*quads[0].region, "ball/body");
    EXPECT_EQ(*quads[1].region, "face/idle");
    EXPECT_FLOAT_EQ(quads[1].world.tx, 11.0f) << "the root placement moves every picture";
    // Two ways to hide a slot: an empty attachment name for the face, zero alpha for the body.
    s.SetAttachment("face", "");
    s.slots()[0].color.a = 0;
    EXPECT_TRUE(s.Quads().empty());
}

class SkeletonAnimationTest : public ::testing::Test {
protected:
    rb::Engine engine{{.deterministic = true}};
    rb::SkeletonAnimation* MakeBall() {
        auto* go = engine.scenes().CreateEmptyActiveScene().CreateObject("ball");
        auto* anim = go->AddComponent<rb::SkeletonAnimation>();
        anim->SetSkeletonData(rbtest::TestData());
        return anim;
    }
};

TEST_F(SkeletonAnimationTest, RebuildWithNewStartingSkinShowsAtOnce) {
    auto* anim = MakeBall();
    anim->SetAnimation(0, "turn", true);
    engine.RunFrames(5);
    anim->SetInitialSkinAndRebuild("red");
    auto quads = anim->Quads();
    ASSERT_FALSE(quads.empty());
    EXPECT_EQ(*quads[0].region, "ball/skin/red") << "no frame needed for the new skin to show";
    EXPECT_EQ(anim->CurrentAnimationName(), "") << "a rebuilt skeleton starts from its setup pose";
}

TEST_F(SkeletonAnimationTest, ResetToSetupPoseUndoesBonesAndAttachments) {
    auto* anim = MakeBall();
    anim->SetAnimation(0, "turn", true);
    anim->SetAnimation(1, "hurt", true);
    engine.RunFrames(20);
    // These checks make sure the pose really changed first; otherwise the reset could pass without
    // having done anything.
    ASSERT_NE(anim->skeleton()->bones()[1].rotation, 0.0f);
    ASSERT_EQ(anim->skeleton()->slots()[1].attachment->region, "face/hurt");
    anim->ResetToSetupPose();
    EXPECT_FLOAT_EQ(anim->skeleton()->bones()[1].rotation, 0.0f);
    EXPECT_EQ(anim->skeleton()->slots()[1].attachment->region, "face/idle");
    EXPECT_EQ(anim->CurrentAnimationName(0), "");
    engine.RunFrames(5);
    EXPECT_FLOAT_EQ(anim->skeleton()->bones()[1].rotation, 0.0f) << "nothing plays on after a reset";
}

TEST_F(SkeletonAnimationTest, PlaybackFollowsGameTimeAndItsOwnSpeed) {
    auto* anim = MakeBall();
    auto e = anim->SetAnimation(0, "turn", false);
    engine.RunFrames(6);
    float before = e->TrackTime();
    EXPECT_GT(before, 0.0f);
    // Two clocks are held in turn: the component's own, then the game's. The entry must keep its
    // time through both, so the final 6 frames bring it to twice what the first 6 gave.
    anim->SetTimeScale(0);
    engine.RunFrames(30);
    EXPECT_FLOAT_EQ(e->TrackTime(), before);
    anim->SetTimeScale(1);
    rb::Time::SetTimeScale(0);
    engine.RunFrames(10);
    EXPECT_FLOAT_EQ(e->TrackTime(), before) << "the game's pause holds world skeletons";
    rb::Time::SetTimeScale(1);
    engine.RunFrames(6);
    EXPECT_NEAR(e->TrackTime(), 2 * before, 1e-4f);
}

TEST_F(SkeletonAnimationTest, SpeedSurvivesRebuildAndListenersStay) {
    auto* anim = MakeBall();
    int fires = 0;
    // Attached before the rebuild, so the count of 1 below shows that the listener survived it.
    anim->state()->onEvent += [&](rb::TrackEntry&, const rb::AnimationEvent&) { ++fires; };
    anim->SetTimeScale(2);
    anim->SetInitialSkinAndRebuild("blue");
    EXPECT_FLOAT_EQ(anim->state()->timeScale, 2.0f);
    anim->SetAnimation(0, "once", false);
    engine.RunFrames(20);  // 1/3 s of game time, 2/3 s of animation time
    EXPECT_EQ(fires, 1);
}

}  // namespace
