#include "game/objects/SquareCoin.h"

#include <gtest/gtest.h>

#include "tests/game/level/GamePlayControllerFixture.h"

namespace playtest {
namespace {

constexpr float kSide = 2.0f;

// Four coins at the corners of a rectangle, in order round it.
SquareCoin* MakeRing(LevelScene& s, std::vector<GameObject*>& coins, float width = kSide, float height = kSide) {
    GameObject* ring = s.scene->CreateObject("Ring");
    const Vector3 corners[] = {{0, 0, 0}, {width, 0, 0}, {width, height, 0}, {0, height, 0}};
    for (const Vector3& at : corners) {
        GameObject* coin = s.scene->CreateObject("Coin", ring);
        coin->transform().SetLocalPosition(at);
        coins.push_back(coin);
    }
    auto* square = ring->AddComponent<SquareCoin>();
    square->speed = 4.0f;
    return square;
}

// Which starting corner each coin is on (within a frame or two of travel), or -1 when it is
// between corners.
std::vector<int> Corners(const std::vector<GameObject*>& coins, const std::vector<Vector3>& places) {
    std::vector<int> at;
    for (GameObject* c : coins) {
        int found = -1;
        for (size_t i = 0; i < places.size(); ++i)
            if ((c->transform().LocalPosition() - places[i]).Magnitude() < 0.15f) found = static_cast<int>(i);
        at.push_back(found);
    }
    return at;
}

TEST(SquareCoinTest, FirstStepsBackThenHomeThenOnAndNeverBunches) {
    LevelScene s({.withBall = false});
    std::vector<GameObject*> coins;
    SquareCoin* ring = MakeRing(s, coins);
    std::vector<Vector3> places;
    for (GameObject* c : coins) places.push_back(c->transform().LocalPosition());
    s.engine.RunFrames(1);
    const float stepSeconds = kSide / ring->speed;  // every coin moves one side per step

    const std::vector<std::vector<int>> expected = {
        {3, 0, 1, 2},  // one corner back
        {0, 1, 2, 3},  // home
        {1, 2, 3, 0},  // then one corner on per step
        {2, 3, 0, 1},
        {3, 0, 1, 2},
    };
    for (size_t step = 0; step < expected.size(); ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        EXPECT_TRUE(ring->isAnimating);
        s.Run(stepSeconds * 0.5);
        EXPECT_EQ(Corners(coins, places), (std::vector<int>{-1, -1, -1, -1})) << "all on their way at once";
        s.Run(stepSeconds * 0.5);
        EXPECT_EQ(Corners(coins, places), expected[step]);
    }
}

// Long and short sides: the coins on a short side would arrive first; still each step ends
// with every coin on a corner of its own.
TEST(SquareCoinTest, OnUnequalSidesTheCoinsKeepTheirCorners) {
    LevelScene s({.withBall = false});
    std::vector<GameObject*> coins;
    SquareCoin* ring = MakeRing(s, coins, 4.0f, 1.0f);
    std::vector<Vector3> places;
    for (GameObject* c : coins) places.push_back(c->transform().LocalPosition());
    s.engine.RunFrames(1);
    int lastStep = ring->step();
    for (int frame = 0; frame < 60 * 20 && ring->step() < 12; ++frame) {
        s.engine.RunFrames(1);
        if (ring->step() == lastStep) continue;
        lastStep = ring->step();
        std::vector<int> at = Corners(coins, places);
        std::sort(at.begin(), at.end());
        EXPECT_EQ(at, (std::vector<int>{0, 1, 2, 3})) << "after step " << lastStep;
    }
    EXPECT_GE(ring->step(), 12);
}

}  // namespace
}  // namespace playtest
