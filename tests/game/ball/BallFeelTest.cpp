#include <gtest/gtest.h>

#include <algorithm>

#include "BallFixture.h"

using namespace balltest;

namespace {

struct Feel {
    double timeToTopSpeed = -1;  // s from rest, holding a direction, until vx reaches moveSpeed
    float tapApex = 0;           // units above the resting centre, jump pressed for one frame
    float holdApex = 0;          // units, jump held
    double riseTime = 0, fallTime = 0;  // s of the held jump, up and back down to the floor
    float jumpDistance = 0;      // units from take-off to landing at top speed, jump held
    float stopDistance = 0;      // units rolled after the direction is released at top speed
    double stopTime = -1;        // s from the release until the ball stands
};

float Apex(bool hold) {
    BallScene s;
    s.Floor();
    s.MakeBall();
    s.Settle();
    const float rest = s.position().y;
    s.controller->Jump(false);
    s.engine.RunFrames(1);
    if (!hold) s.controller->Jump(true);
    float top = rest;
    for (int i = 0; i < BallScene::Frames(1.5); ++i) {
        s.engine.RunFrames(1);
        top = std::max(top, s.position().y);
        if (s.velocity().y < 0 && !hold) break;
        if (hold && s.velocity().y < 0 && s.movement().CheckIsGrounded()) break;
    }
    return top - rest;
}

Feel Measure() {
    Feel f;
    f.tapApex = Apex(false);
    f.holdApex = Apex(true);
    {
        BallScene s;
        s.Floor(-5, 200);
        s.MakeBall();
        s.Settle();
        s.controller->MoveRight(true);
        s.controller->MoveRight(false);
        for (int i = 1; i <= BallScene::Frames(2.0); ++i) {
            s.engine.RunFrames(1);
            if (s.velocity().x >= s.movement().moveSpeed) {
                f.timeToTopSpeed = i / 60.0;
                break;
            }
        }
        s.Run(0.5);
        const float takeOffX = s.position().x;
        const float restY = s.position().y;
        s.controller->Jump(false);
        bool falling = false;
        int frames = 0;
        for (; frames < BallScene::Frames(3.0); ++frames) {
            s.engine.RunFrames(1);
            if (!falling && s.velocity().y < 0) {
                falling = true;
                f.riseTime = frames / 60.0;
            }
            if (falling && s.position().y <= restY + 0.01f) break;
        }
        f.fallTime = frames / 60.0 - f.riseTime;
        f.jumpDistance = s.position().x - takeOffX;
    }
    {
        BallScene s;
        s.Floor(-5, 200);
        s.MakeBall();
        s.Settle();
        s.controller->MoveRight(false);
        s.Run(1.0);
        const float releaseX = s.position().x;
        s.controller->MoveRight(true);
        for (int i = 1; i <= BallScene::Frames(5.0); ++i) {
            s.engine.RunFrames(1);
            if (f.stopTime < 0 && std::fabs(s.velocity().x) < 0.05f) f.stopTime = i / 60.0;
        }
        f.stopDistance = s.position().x - releaseX;
    }
    return f;
}

}  // namespace

// The figures of content/ball/ball.json as tuned by eye. A change to the tuning or to the
// movement rules that moves them must be deliberate: update the figures with it.
TEST(BallFeel, TheTunedFiguresHold) {
    const Feel f = Measure();
    std::printf("time to top speed %.3f s, tap apex %.3f, hold apex %.3f, rise %.3f s, fall %.3f s, jump %.3f, "
                "stop %.3f in %.3f s\n",
                f.timeToTopSpeed, f.tapApex, f.holdApex, f.riseTime, f.fallTime, f.jumpDistance, f.stopDistance,
                f.stopTime);
    EXPECT_NEAR(f.timeToTopSpeed, 0.150, 0.01);  // nine frames
    EXPECT_NEAR(f.tapApex, 0.346f, 0.03f);
    EXPECT_NEAR(f.holdApex, 2.083f, 0.05f);
    EXPECT_NEAR(f.jumpDistance, 6.069f, 0.15f);
    // Released at top speed the ball stands within about a unit, inside the brake window.
    EXPECT_NEAR(f.stopDistance, 0.422f, 0.05f);
    EXPECT_LT(f.stopDistance, 1.0f);
    EXPECT_GT(f.stopTime, 0);
    EXPECT_LE(f.stopTime, BallScene::ContentTuning().deccelTime + 0.01);
}

TEST(BallFeel, TapIsClearlyLowerThanHoldAndFallsAreHeavier) {
    const Feel f = Measure();
    EXPECT_LT(f.tapApex, 0.5f * f.holdApex);
    EXPECT_GT(f.tapApex, 0.1f) << "a tap still hops";
    EXPECT_LT(f.fallTime, f.riseTime);
    const BallTuning t = BallScene::ContentTuning();
    EXPECT_NEAR(t.jumpCoyoteTime, 0.1f, 0.03f);
    EXPECT_NEAR(t.jumpBufferTime, 0.1f, 0.03f);
}
