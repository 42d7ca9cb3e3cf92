/*
 * Measures the jetpack's forces on a ball hanging in open air, with no floor and no drag. Input
 * goes in through the controller's jump and jetpack methods, where true again means a release. The
 * thrust test compares the speed change of a single physics step with a sum of gravity and thrust,
 * while the others let the ball fly for a while and read its speed, its tilt and the state of
 * wings and exhaust.
 */
#include <gtest/gtest.h>

#include "BallFixture.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/render/ParticleSystem.h"

using namespace balltest;

namespace {

struct JetScene : BallScene {
    JetScene() {
        BallTuning t = ContentTuning();
        t.linearDrag = 0;  // forces alone move the ball, so their sizes can be read off
        MakeBall({0, 5}, t, true);
        // Lets the ball go through its first frame, so that the jetpack is set up before a test
        // reads it.
        engine.RunFrames(1);
    }
    BallJetPack& jet() { return *controller->jetpack; }
};

// The speed gravity adds in one physics step. It is negative, so thrust is added to it to get the
// full change.
float GravityPerStep(const BallJetPack& jet) {
    return Physics2D::gravity().y * jet.fallGravityScale * Time::fixedDeltaTime();
}

// Runs frames until exactly one more physics step has happened.
Vector2 OneStep(JetScene& s, Vector2 v) {
    s.body->SetVelocity(v);
    // A rendered frame need not contain a physics step, so the loop watches the step counter
    // instead of counting frames.
    const auto steps = s.engine.time().fixedStepCount;
    while (s.engine.time().fixedStepCount == steps) s.engine.RunFrames(1);
    return s.body->velocity() - v;
}

}  // namespace

TEST(BallJetPack, SetUpShowsWingsAndExhaustAndFreezesRotation) {
    JetScene s;
    EXPECT_TRUE(s.body->freezeRotation());
    EXPECT_FLOAT_EQ(s.body->gravityScale(), s.jet().fallGravityScale);
    EXPECT_TRUE(s.ball->Find(BallPrefab::kWings)->activeSelf());
    EXPECT_TRUE(s.ball->Find(BallPrefab::kJetpackFx)->activeSelf());
}

TEST(BallJetPack, ThrustUpToTheCeilingAndHalfForceWhenReleased) {
    struct Case {
        bool hold;
        float vyAboveCeiling;  // start speed relative to maxSpeed
        float forceShare;      // of jetpackForce expected in this step
    };
    // Holding gives full force below the top speed and none above it. Releasing gives half the
    // force on both sides, so the ceiling does not apply to it.
    for (Case c : {Case{true, -2.0f, 1.0f}, Case{true, 1.0f, 0.0f}, Case{false, 1.0f, 0.5f}, Case{false, -2.0f, 0.5f}}) {
        SCOPED_TRACE(testing::Message() << (c.hold ? "held" : "released") << ", vy max" << std::showpos
                                        << c.vyAboveCeiling);
        JetScene s;
        s.controller->Jump(!c.hold);
        s.engine.RunFrames(1);
        const Vector2 dv = OneStep(s, {0, s.jet().maxSpeed + c.vyAboveCeiling});
        // With a share of 0 only gravity is left. With 0.5, half of jetpackForce divided by the
        // mass and multiplied by the step time is added to it.
        const float expected =
            GravityPerStep(s.jet()) + c.forceShare * s.jet().jetpackForce / s.body->mass() * Time::fixedDeltaTime();
        EXPECT_NEAR(dv.y, expected, 1e-3f);
    }
}

TEST(BallJetPack, WingsAndExhaustFollowTheThrust) {
    JetScene s;
    auto* wings = s.ball->Find(BallPrefab::kWings)->GetComponent<SkeletonAnimation>();
    auto* fx = s.ball->Find(BallPrefab::kJetpackFx)->GetComponent<ParticleSystem>();
    s.controller->Jump(false);
    s.Run(0.1);
    EXPECT_TRUE(s.jet().isFlying);
    EXPECT_EQ(wings->CurrentAnimationName(0), "fly");
    EXPECT_TRUE(fx->isEmitting());
    s.controller->Jump(true);
    s.Run(0.1);
    EXPECT_TRUE(s.jet().isIdle);
    EXPECT_EQ(wings->CurrentAnimationName(0), "idle");
    EXPECT_FALSE(fx->isEmitting());
}

TEST(BallJetPack, SidewaysDriveOnlyWithOneDirectionHeld) {
    struct Case {
        bool left, right;
        float sign;  // of the drive expected; 0 for none
    };
    for (Case c : {Case{true, true, 0.0f}, Case{false, false, 0.0f}, Case{false, true, 1.0f}, Case{true, false, -1.0f}}) {
        SCOPED_TRACE(testing::Message() << "left " << c.left << " right " << c.right);
        JetScene s;
        // The two directions are kept apart here: in the last case left is pressed and right then
        // released, and the drive to the left must survive. Both held at once cancel out.
        s.controller->JetpackLeft(!c.left);
        s.controller->JetpackRight(!c.right);
        s.controller->Jump(false);
        s.body->SetVelocity({0, 0});
        s.Run(0.5);
        GameObject* icon = s.ball->Find(BallPrefab::kIcon);
        const float tilt = icon->transform().LocalEulerAngles().z;
        if (c.sign == 0.0f) {
            EXPECT_EQ(s.jet().moveDirection, MoveDirection::None);
            EXPECT_NEAR(s.velocity().x, 0.0f, 1e-4f);
            EXPECT_NEAR(tilt, 0.0f, 0.01f);
        } else {
            // The speed may be off by what one physics step of acceleration adds.
            EXPECT_NEAR(s.velocity().x, c.sign * s.jet().moveSpeed, s.jet().acceleration * Time::fixedDeltaTime() + 0.01f);
            // A lean to the right is a negative angle about z and a lean to the left a positive
            // one. Multiplying by the sign makes both negative, so -12 for right and +12 for left
            // both read as -12.
            EXPECT_LT(tilt * c.sign, -10.0f) << "leans into the drive";
            EXPECT_GT(tilt * c.sign, BallJetPack::kTiltDegrees - 0.01f);
        }
    }
}

TEST(BallJetPack, LettingGoOfTheDirectionReturnsUpright) {
    JetScene s;
    s.controller->JetpackRight(false);
    s.Run(0.5);
    GameObject* icon = s.ball->Find(BallPrefab::kIcon);
    const float leaning = icon->transform().LocalEulerAngles().z;
    s.controller->JetpackRight(true);
    s.Run(1.0);
    // Asks for less than a tenth of the lean instead of zero, which leaves room for a gradual
    // return.
    EXPECT_LT(std::fabs(icon->transform().LocalEulerAngles().z), 0.1f * std::fabs(leaning));
}
