/*
 * Runs a recorded replay through the playground scene twice and checks that both runs end alike
 * and that the ball jumps, rolls and pushes the box as far as it should. PlayReplay takes the
 * frame time, seed and scene from the replay's header, steps one frame at a time and notes
 * positions as it goes. The closing state is compared as text from DescribePlayground.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "app/PlaygroundScene.h"
#include "engine/core/Engine.h"
#include "engine/input/InputReplay.h"
#include "engine/input/InputSystem.h"

namespace {

struct RunResult {
    std::string finalState;
    // Starts far below the course, so the first height measured replaces it.
    float highestBallY = -1e9f;
    float startBoxX = 0;
    float endBoxX = 0;
    float endBallX = 0;
};

// Plays the shipped replay through the same input path the executable uses.
RunResult PlayReplay(int frames) {
    std::string error;
    auto replay = rb::InputReplay::Load(std::string(RB_SOURCE_DIR_FOR_TESTS) + "/tests/e2e/ball_playground.replay", error);
    EXPECT_TRUE(replay) << error;
    if (!replay) return {};
    rb::Engine engine({.deterministic = true, .frameTime = replay->header.frameTime, .seed = replay->header.seed});
    rb::InputSystem input(engine);
    rb::app::RegisterPlaygroundScene(engine.scenes());
    EXPECT_TRUE(engine.scenes().LoadScene(replay->header.scene));
    // The replay is moved away here, so everything needed from its header has to be read above.
    input.StartPlayback(std::move(*replay));

    RunResult r;
    for (int f = 0; f < frames; ++f) {
        engine.RunFrames(1);
        rb::Scene* scene = engine.scenes().activeScene();
        rb::GameObject* ball = scene ? scene->Find("Ball") : nullptr;
        rb::GameObject* box = scene ? scene->Find("Box") : nullptr;
        // Frames in which either object is missing are left out of the measurements.
        if (!ball || !box) continue;
        // Zero stands for "not measured yet", which relies on the box starting somewhere other
        // than x = 0.
        if (r.startBoxX == 0) r.startBoxX = box->transform().Position().x;
        r.highestBallY = std::max(r.highestBallY, ball->transform().Position().y);
        r.endBoxX = box->transform().Position().x;
        r.endBallX = ball->transform().Position().x;
    }
    if (rb::Scene* scene = engine.scenes().activeScene()) r.finalState = rb::app::DescribePlayground(*scene);
    return r;
}

}  // namespace

TEST(Playground, ReplayMovesJumpsAndPushesTheBoxTheSameWayEveryRun) {
    RunResult first = PlayReplay(300);
    RunResult second = PlayReplay(300);
    EXPECT_EQ(first.finalState, second.finalState) << "the same replay must give the same run";
    EXPECT_GT(first.highestBallY, 2.0f) << "the held jump lifts the ball well off the ground";
    EXPECT_GT(first.endBallX, 10.0f) << "holding right rolls the ball along the course";
    EXPECT_GT(first.endBoxX, first.startBoxX + 5.0f) << "the ball pushed the box";
    EXPECT_LT(first.endBoxX, 18.0f) << "the ledge stops the box";
}
