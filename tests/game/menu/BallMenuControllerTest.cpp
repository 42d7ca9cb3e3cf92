/*
 * Runs the menu ball's controller on a real skeleton and follows which animations start. A random
 * mix is a chain of one-shots: when one completes, the controller picks the next, until the lose
 * animation takes over. Each test builds its own MenuBall, and where it calls Listen decides which
 * starts are counted.
 */
#include "game/menu/BallMenuController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "engine/anim/AnimationState.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/TrackEntry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace rb::game::test {
namespace {

// The menu ball over the shipped ball skeleton, with every start on track 0 recorded.
struct MenuBall {
    Engine engine{{.deterministic = true}};
    Scene& scene = engine.scenes().CreateEmptyActiveScene("Menu");
    SkeletonAnimation* skeleton = nullptr;
    BallMenuController* ball = nullptr;
    std::vector<std::string> started;

    MenuBall() {
        GameObject* go = scene.CreateObject("Ball");
        skeleton = go->AddComponent<SkeletonAnimation>("ball", "classic");
        ball = go->AddComponent<BallMenuController>();
        // The names are set before the first frame runs, so the component starts with them.
        ball->mix = {"mix_wink", "mix_hop"};
        ball->loseAnim = "lose";
        engine.RunFrames(1);
    }
    void Listen() {
        // The handler keeps a pointer to this object, so a MenuBall must stay where it was built.
        skeleton->state()->onStart.Add([this](TrackEntry& e) {
            if (e.TrackIndex() == 0) started.push_back(e.AnimationName());
        });
    }
    float Longest() const {
        float longest = 0;
        for (const std::string& name : ball->mix)
            if (const Animation* a = skeleton->data()->FindAnimation(name)) longest = std::max(longest, a->duration);
        return longest;
    }
    // Frames are counted at 60 a second, rounded to the nearest one: 0.1 s is 6 frames.
    void Run(double seconds) { engine.RunFrames(static_cast<int>(seconds * 60.0 + 0.5)); }
};

TEST(BallMenuControllerTest, TheMixAndLoseAnimationsExistOnTheBall) {
    MenuBall b;
    ASSERT_TRUE(b.skeleton->valid());
    // Built without an object, just to read the default names, since MenuBall overwrites them on
    // its own ball.
    const BallMenuController defaults;
    for (const std::string& name : defaults.mix) EXPECT_NE(b.skeleton->data()->FindAnimation(name), nullptr) << name;
    EXPECT_NE(b.skeleton->data()->FindAnimation(defaults.loseAnim), nullptr);
}

TEST(BallMenuControllerTest, RandomMixChainsAnotherOneShotWhenEachCompletes) {
    MenuBall b;
    ASSERT_TRUE(b.skeleton->valid());
    b.Listen();
    b.ball->PlayRandomMix();
    const float longest = b.Longest();
    // Longest returns 0 when no name is found, and the run below would then be too short to prove
    // anything.
    ASSERT_GT(longest, 0.0f);
    b.Run(longest * 6 + 0.5);
    ASSERT_GE(b.started.size(), 4u) << "each completion starts the next";
    std::set<std::string> kinds(b.started.begin(), b.started.end());
    for (const std::string& name : kinds) EXPECT_TRUE(name == "mix_wink" || name == "mix_hop") << name;
    EXPECT_EQ(kinds.size(), 2u) << "both are picked over a few rounds";
    EXPECT_FALSE(b.skeleton->state()->GetCurrent(0)->Loop());
}

TEST(BallMenuControllerTest, LoseReplacesTheChainAndKeepsLooping) {
    MenuBall b;
    b.ball->PlayRandomMix();
    b.Run(0.1);
    b.ball->PlayLose();
    // Listening begins after PlayLose, so its own start is not counted and the list stays empty
    // unless a mix returns.
    b.Listen();
    b.Run(b.Longest() * 4 + 1);
    EXPECT_EQ(b.skeleton->CurrentAnimationName(), "lose");
    EXPECT_TRUE(b.started.empty()) << "no mix comes back after the lose animation took over";
}

TEST(BallMenuControllerTest, ASkinChangeShowsTheSkinAndAFreshMixStillChains) {
    MenuBall b;
    b.ball->PlayRandomMix();
    b.ball->ApplySkin("ocean");
    EXPECT_EQ(b.skeleton->skeleton()->SkinName(), "ocean");
    b.Listen();
    b.ball->PlayRandomMix();
    b.Run(b.Longest() * 3 + 0.5);
    // One start is the fresh mix itself, and the second proves that the chain goes on.
    EXPECT_GE(b.started.size(), 2u);
}

}  // namespace
}  // namespace rb::game::test
