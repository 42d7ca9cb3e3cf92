/*
 * Checks the rules of the ball's movement: drive, brake, jump timing, fall gravity, knock-back,
 * wall contact, dust, box pushing and ground detection. Most tests let the ball settle on blocks,
 * give it input or a set speed, and run frames until the effect can be read. Touches sent to the
 * controller reach the movement's direction on a later frame, while calls made on the movement
 * itself act at once. Where a rule has a limit, a table of cases tries both sides of it, with a
 * new scene for each case.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "BallFixture.h"
#include "game/ball/EffectTemplate.h"
#include "game/ball/IPushable.h"

using namespace balltest;

namespace {

// An effect template that only counts what it is asked to spawn.
EffectTemplate Counter(int& count) {
    // Adds to the caller's counter and still returns a real, empty object, since a template has to
    // produce something for whoever spawns it.
    return EffectTemplate([&count](Scene& scene) {
        ++count;
        return scene.CreateObject("CountedEffect");
    });
}

// Runs frames until the predicate holds; false after maxSeconds.
bool RunUntil(BallScene& s, const std::function<bool()>& done, double maxSeconds) {
    // The condition is tested before each frame and once more after the last one. If it already
    // holds no frame runs, and a change in the final frame still counts.
    for (int i = 0; i < BallScene::Frames(maxSeconds); ++i) {
        if (done()) return true;
        s.engine.RunFrames(1);
    }
    return done();
}

}  // namespace

TEST(BallMovement, ReleasingOneDirectionWhileTheOtherIsHeldStopsTheDrive) {
    BallScene s;
    s.Floor();
    s.MakeBall();
    s.Settle();
    s.controller->MoveRight(false);
    s.Run(0.1);
    s.controller->MoveLeft(false);  // thumb slides onto left while right is still down
    s.controller->MoveLeft(true);   // ...and lifts from it
    EXPECT_EQ(s.controller->touchDirection(), MoveDirection::None);
    // The controller drops the direction within the call, but the movement picks that up during
    // the next frame.
    s.engine.RunFrames(1);
    EXPECT_EQ(s.movement().moveDirection, MoveDirection::None);
    const float atRelease = s.velocity().x;
    s.Run(0.3);
    EXPECT_LT(s.velocity().x, atRelease) << "right is still held, but its drive must have stopped";
}

TEST(BallMovement, WhilePausedTheDirectionIsHeldAtNone) {
    BallScene s;
    s.Floor();
    s.MakeBall();
    s.Settle();
    s.level->state = GameState::Pause;
    s.controller->MoveRight(false);
    s.Run(0.3);
    EXPECT_EQ(s.movement().moveDirection, MoveDirection::None);
    // The press is dropped, not stored: the controller holds None as well, so nothing is left
    // waiting for the game to resume.
    EXPECT_EQ(s.controller->touchDirection(), MoveDirection::None);
    EXPECT_NEAR(s.velocity().x, 0.0f, 0.05f);
}

TEST(BallMovement, CoyoteTimeAfterLeavingTheLedge) {
    struct Case {
        double pressAfter;  // s after the ground check first fails
        bool jumps;
    };
    // Two frames either side of the tuned window, so a window that grows or shrinks by more
    // than that is caught, not only one that is gone.
    const double window = BallScene::ContentTuning().jumpCoyoteTime;
    const double margin = 2.0 / 60.0;
    ASSERT_GT(window, margin);
    // With a window of 0.1 s the presses come 0.067 s and 0.133 s after the ledge, which is 4 and
    // 8 frames. The ASSERT above keeps the first of these from being zero or negative.
    for (Case c : {Case{window - margin, true}, Case{window + margin, false}}) {
        SCOPED_TRACE(testing::Message() << "press " << c.pressAfter << " s after the ledge");
        BallScene s;
        s.Block("Ledge", -25, 0, 50, 1);  // ends at x = 0
        s.MakeBall({-1.0f, 0.5f});
        s.Settle();
        s.controller->SetForceInstant({3.0f, 0.0f});
        // The wait starts from the first failed ground check and not from x = 0, because the ball
        // can still count as grounded a little past the edge.
        ASSERT_TRUE(RunUntil(s, [&] { return !s.movement().CheckIsGrounded(); }, 2.0));
        s.Run(c.pressAfter);
        s.controller->Jump(false);
        s.engine.RunFrames(1);
        EXPECT_EQ(s.movement().isJumping, c.jumps);
        if (c.jumps) EXPECT_GT(s.velocity().y, 0.0f);
        else EXPECT_LT(s.velocity().y, 0.0f);
    }
}

// Seconds a ball dropped from rest takes to fall `height` units onto a floor.
static double FallTime(float fallGravityMultiple, float height) {
    BallScene s;
    s.Floor();
    // The ball's centre rests at 0.5 above the floor, so this start leaves exactly the asked
    // height to fall.
    s.MakeBall({0, 0.5f + height});
    s.movement().fallGravityMultiple = fallGravityMultiple;
    s.engine.RunFrames(1);
    int frames = 1;
    // The limit of 5 s ends the loop if the ball never lands. The result is a whole number of
    // frames, so it is exact to about 1/60 s.
    while (!s.movement().CheckIsGrounded() && frames < BallScene::Frames(5.0)) {
        s.engine.RunFrames(1);
        ++frames;
    }
    return frames / 60.0;
}

TEST(BallMovement, FallsPullHarderThanRisesByTheTunedMultiple) {
    // Against the same drop under the rise's gravity: a pull k times stronger falls in about
    // 1/sqrt(k) of the time (drag and the ground probe's reach keep it from exact).
    const float multiple = BallScene::ContentTuning().fallGravityMultiple;
    // At 1.2 the expected ratio is about 0.91. A multiple closer to 1 would bring it within the
    // tolerance of a fall with no extra pull, and the test would prove little.
    ASSERT_GT(multiple, 1.2f);
    const double ratio = FallTime(multiple, 6.0f) / FallTime(1.0f, 6.0f);
    EXPECT_NEAR(ratio, 1.0 / std::sqrt(multiple), 0.04);
}

TEST(BallMovement, AJumpDoesNotAddToAFastUpwardLaunch) {
    struct Case {
        float vy;  // units/s at the press
        bool jumps;
    };
    // The limit lies between 3.9 and 4.0: at 4 and above the press is refused and the speed stays
    // as it was. Below it the jump replaces the speed instead of adding to it, so a start at -2
    // also ends at exactly jumpForce.
    for (Case c : {Case{6.0f, false}, Case{4.0f, false}, Case{3.9f, true}, Case{-2.0f, true}}) {
        SCOPED_TRACE(testing::Message() << "vy " << c.vy);
        BallScene s;
        s.Floor();
        s.MakeBall();
        s.Settle();
        // The ball must still count as grounded, so that a refused jump can only be due to its
        // upward speed.
        ASSERT_GT(s.movement().lastGroundedTime, 0.0f);
        s.body->SetVelocity({0, c.vy});
        s.movement().TouchJump(false);
        EXPECT_EQ(s.movement().isJumping, c.jumps);
        EXPECT_FLOAT_EQ(s.velocity().y, c.jumps ? s.movement().jumpForce : c.vy);
    }
}

TEST(BallMovement, AHeldPressBeforeLandingJumpsOnTheFirstGroundedFrame) {
    BallScene s;
    s.Floor();
    s.MakeBall({0, 3.0f});
    s.controller->Jump(false);  // held all the way down
    ASSERT_TRUE(RunUntil(s, [&] { return s.movement().isJumping; }, 2.0));
    // The centre rests at 0.5, so this leaves 0.2 for the reach of the ground check and the first
    // bit of the rise.
    EXPECT_LT(s.position().y, 0.7f) << "the jump came on landing, not in the air";
    EXPECT_GT(s.velocity().y, 0.0f);
}

TEST(BallMovement, KnockBackBlocksDriveAndJumpCutForHalfASecond) {
    // Three balls hit the same way at the top of the same jump; one then holds right, one
    // lets go of jump. Inside the window they must move alike; after it they must not.
    struct Run {
        bool holdRight, releaseJump;
        std::vector<Vector2> v;
    };
    std::vector<Run> runs{{false, false, {}}, {true, false, {}}, {false, true, {}}};
    for (Run& r : runs) {
        BallScene s;
        s.Floor();
        s.MakeBall();
        s.Settle();
        s.controller->Jump(false);
        s.Run(0.05);
        GameObject* hazard = s.scene->CreateObject("Spike");
        hazard->transform().SetPosition({5, 0, 0});
        s.controller->Damage(DamageType::Object, 1, hazard, true);
        if (r.holdRight) s.controller->MoveRight(false);
        if (r.releaseJump) s.controller->Jump(true);
        // These 27 frames end at 0.45 s, just inside the half second in which the knock-back
        // blocks input. The extra 0.2 s after the loop adds one more sample, taken well after it.
        for (int i = 0; i < BallScene::Frames(0.45); ++i) {
            s.engine.RunFrames(1);
            r.v.push_back(s.velocity());
        }
        s.Run(0.2);
        r.v.push_back(s.velocity());
    }
    const auto& base = runs[0].v;
    // Stops before the last entry, which was taken after the window and is allowed to differ. The
    // run holding right is compared in x, the run that let go of jump in y.
    for (size_t i = 0; i + 1 < base.size(); ++i) {
        EXPECT_NEAR(runs[1].v[i].x, base[i].x, 1e-4f) << "drive during the window, frame " << i;
        EXPECT_NEAR(runs[2].v[i].y, base[i].y, 1e-4f) << "jump cut during the window, frame " << i;
    }
    EXPECT_GT(runs[1].v.back().x, base.back().x + 1.0f) << "the drive is back after the window";
}

TEST(BallMovement, DrivingIntoAWallAddsNoSpeedButSpinsThePictureAndRaisesDust) {
    BallScene s;
    s.Floor();
    s.Block("Wall", 1.0f, 4, 1.0f, 4, "Wall");  // left face at x = 0.5
    // The ball touches the wall from the start: its centre is at 0 and its right edge at 0.5,
    // where the wall begins. It has no room to gain speed.
    s.MakeBall({0.0f, 0.5f});
    int dust = 0;
    s.movement().moveEffect = Counter(dust);
    s.Settle();
    GameObject* icon = s.ball->Find("Display/Icon");
    ASSERT_NE(icon, nullptr);
    const float startAngle = icon->transform().LocalEulerAngles().z;
    s.controller->MoveRight(false);
    const int dustBefore = dust;
    s.Run(1.0);
    EXPECT_TRUE(s.movement().collisionWithWall());
    EXPECT_LT(std::fabs(s.velocity().x), 1.0f);
    EXPECT_EQ(s.movement().roll(), MoveDirection::Right);
    // Rolling to the right turns the picture clockwise, which makes the angle about z smaller.
    EXPECT_LT(icon->transform().LocalEulerAngles().z, startAngle - 90.0f) << "the picture turns while the ball stands";
    // Four to six puffs in one second means about one every 0.2 s. The count starts at the press,
    // so dust raised while settling is left out.
    EXPECT_GE(dust - dustBefore, 4);
    EXPECT_LE(dust - dustBefore, 6);
    s.controller->MoveRight(true);
    // The release needs a frame to reach the movement, so the angle to compare with is read after
    // two.
    s.engine.RunFrames(2);
    const float stopped = icon->transform().LocalEulerAngles().z;
    s.Run(0.3);
    EXPECT_EQ(s.movement().roll(), MoveDirection::None);
    EXPECT_FLOAT_EQ(icon->transform().LocalEulerAngles().z, stopped);
}

TEST(BallMovement, BrakeAfterReleaseThenCoast) {
    BallTuning t = BallScene::ContentTuning();
    t.decceleration = 20;
    t.deccelTime = 0.1f;
    t.friction = 0;  // nothing but the brake may slow it
    t.linearDrag = 0;
    t.angularDrag = 0;
    BallScene s;
    s.Floor();
    s.MakeBall({0, 0.5f}, t);
    s.Settle();
    s.controller->MoveRight(false);
    s.engine.RunFrames(1);
    // Sets a known speed after the drive has begun, so the loss measured below comes from the
    // brake alone.
    s.controller->SetForceInstant({5.0f, 0.0f});
    s.controller->MoveRight(true);
    s.Run(0.2);
    const float afterBrake = s.velocity().x;
    // A brake of 20 for 0.1 s takes off 20 * 0.1 = 2, leaving about 3 of the 5. One frame more or
    // less of braking is 20 / 60 = 0.33, which the tolerance covers.
    EXPECT_NEAR(5.0f - afterBrake, 2.0f, 0.35f);
    s.Run(0.3);
    EXPECT_NEAR(s.velocity().x, afterBrake, 0.02f) << "after the window the ball coasts";
}

TEST(BallMovement, LandingDustOnlyAfterALongFall) {
    struct Case {
        float stepHeight;  // units from the ledge down to the floor
        int landings;
    };
    for (Case c : {Case{0.1f, 0}, Case{2.5f, 1}}) {
        SCOPED_TRACE(testing::Message() << "step of " << c.stepHeight);
        BallScene s;
        s.Block("Ledge", -25, c.stepHeight, 50, 1);
        s.Block("Floor", 25, 0, 50, 1);
        s.MakeBall({-1.0f, c.stepHeight + 0.5f});
        int landings = 0;
        s.movement().landingEffect = Counter(landings);
        s.Settle();
        // The ball is placed with its centre 0.5 above the ledge, so it starts at rest and
        // settling must not count as a landing.
        ASSERT_EQ(landings, 0);
        s.controller->SetForceInstant({2.5f, 0.0f});
        s.Run(2.0);
        // Makes sure the ball did leave the ledge, which ends at x = 0. Otherwise a count of 0
        // would pass without any step down.
        EXPECT_GT(s.position().x, 1.0f);
        EXPECT_EQ(landings, c.landings);
    }
}

TEST(BallMovement, FacingFollowsTheDirectionPressed) {
    BallScene s;
    s.Floor();
    s.MakeBall();
    GameObject* display = s.ball->Find("Display");
    // These calls go straight to the movement and no frame runs in between, so the picture has to
    // turn within the call.
    s.movement().TouchMoveLeft(false);
    EXPECT_FLOAT_EQ(display->transform().LocalScale().x, -1.0f);
    s.movement().TouchMoveRight(false);
    EXPECT_FLOAT_EQ(display->transform().LocalScale().x, 1.0f);
    s.movement().TouchMoveRight(true);
    EXPECT_EQ(s.movement().moveDirection, MoveDirection::None);
    EXPECT_FLOAT_EQ(display->transform().LocalScale().x, 1.0f) << "a release keeps the facing";
}

namespace {

class PushRecorder final : public Component, public IPushable {
public:
    std::vector<std::pair<MoveDirection, float>> pushes;
    void PushBox(MoveDirection direction, float force) override { pushes.emplace_back(direction, force); }
};

}  // namespace

// The push goes to the box found under the probe point while ground lies just ahead.
TEST(BallMovement, PushesTheBoxUnderItWhenDrivingAgainstGround) {
    struct Case {
        bool groundAhead;
        bool pushes;
    };
    for (Case c : {Case{true, true}, Case{false, false}}) {
        SCOPED_TRACE(testing::Message() << "ground ahead " << c.groundAhead);
        BallScene s;
        s.Floor();
        GameObject* box = s.Block("Box", 0.0f, 0.6f, 1.0f, 0.6f, "Box");
        auto* recorder = box->AddComponent<PushRecorder>();
        // The step covers x from 0.5 to 1.5 and y from 0.6 to 2, so it stands right beside the
        // ball, whose centre is at 1.1 on top of the box. Without it the box is still underneath
        // but must not be pushed.
        if (c.groundAhead) s.Block("Step", 1.0f, 2.0f, 1.0f, 1.4f);
        s.MakeBall({0.0f, 1.1f});
        s.body->SetSimulated(false);  // held where the probes are meant to look
        s.controller->MoveRight(false);
        s.engine.RunFrames(3);
        EXPECT_EQ(recorder->pushes.empty(), !c.pushes);
        if (!recorder->pushes.empty()) {
            EXPECT_EQ(recorder->pushes.back().first, MoveDirection::Right);
            EXPECT_FLOAT_EQ(recorder->pushes.back().second, s.movement().forcePushBox);
        }
    }
}

TEST(BallMovement, ATriggerOnTheGroundLayerIsNotGroundAndDoesNotHideIt) {
    struct Case {
        bool solidFloor;
        bool grounded;
    };
    for (Case c : {Case{true, true}, Case{false, false}}) {
        SCOPED_TRACE(testing::Message() << "solid floor " << c.solidFloor);
        BallScene s;
        if (c.solidFloor) s.Floor();
        // The trigger spans y from -0.15 to 0.05, so it covers both the ball's lowest point at 0
        // and the top of the floor. A ground check that stopped at the first thing it met could
        // take it for ground or miss the floor behind it.
        GameObject* flag = s.Block("FlagArea", 0, 0.05f, 2.0f, 0.2f);
        flag->GetComponent<BoxCollider2D>()->SetTrigger(true);
        s.MakeBall({0, 0.5f});
        // Keeps the ball in place, since in the case without a floor it would otherwise fall away
        // from the trigger.
        s.body->SetSimulated(false);
        s.engine.RunFrames(1);
        EXPECT_EQ(s.movement().CheckIsGrounded(), c.grounded);
    }
}
