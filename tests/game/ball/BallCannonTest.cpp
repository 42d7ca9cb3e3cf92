/*
 * Follows a ball from being caught by a cannon, through arming and the shot, to the end of its
 * flight by range, contact or revive. Every test starts from a scene where the ball already sits
 * in the barrel; SetCanShoot then arms it and a jump press asks the cannon to shoot. The flight
 * begins only when the cannon calls back, which the fake does at once or leaves to the test.
 */
#include <gtest/gtest.h>

#include <functional>

#include "BallFixture.h"
#include "game/ball/EffectTemplate.h"
#include "game/ball/IBallCannon.h"

using namespace balltest;

namespace {

// Stands in for the cannon: counts the shots asked of it and fires at once or when told.
class FakeCannon final : public Component, public IBallCannon {
public:
    bool fireAtOnce = true;
    int shots = 0;
    std::function<void()> pending;
    void Shoot(std::function<void()> fired) override {
        ++shots;
        if (fireAtOnce) fired();
        else pending = std::move(fired);
    }
};

// The constructor does the whole catch. The trail effect is swapped for a counting one before
// SetOnCannon, so that no puff of the flight goes uncounted.
struct CannonScene : BallScene {
    FakeCannon* cannon = nullptr;
    int trail = 0;

    explicit CannonScene(Vector2 direction, float range = 20.0f) {
        MakeBall({0, 5});
        engine.RunFrames(1);
        GameObject* barrel = scene->CreateObject("Cannon");
        barrel->transform().SetPosition({0, 5, 0});
        cannon = barrel->AddComponent<FakeCannon>();
        controller->bullet->trailEff = EffectTemplate([this](Scene& sc) {
            ++trail;
            return sc.CreateObject("Puff");
        });
        ball->SetParent(barrel, true);
        controller->SetOnCannon(cannon, direction, range);
    }
    BallAsBullet& bullet() { return *controller->bullet; }
};

}  // namespace

TEST(BallCannon, CaughtTheBallRidesFrozenAndInvulnerable) {
    CannonScene s({1, 0});
    EXPECT_TRUE(s.bullet().bulletActive);
    EXPECT_TRUE(s.body->isKinematic());
    EXPECT_TRUE(s.body->useFullKinematicContacts());
    const int hp = s.health().currentHp;
    s.controller->Damage(DamageType::Enemy, 1, s.cannon->gameObject(), true);
    EXPECT_EQ(s.health().currentHp, hp);
    s.controller->MoveRight(false);
    s.Run(0.2);
    EXPECT_EQ(s.movement().moveDirection, MoveDirection::None) << "no rolling inside the barrel";
}

TEST(BallCannon, NoShotBeforeArmingAndOneShotAfter) {
    CannonScene s({1, 0});
    s.cannon->fireAtOnce = false;
    // Jump(false) is the press and Jump(true) the release, so the button stays down from here
    // until after the shot.
    s.controller->Jump(false);
    s.Run(0.2);  // held through several frames of trying
    EXPECT_EQ(s.cannon->shots, 0);
    s.controller->SetCanShoot();
    s.Run(0.2);
    EXPECT_EQ(s.cannon->shots, 1);
    // The fake has not called back yet, so leaving the barrel goes with asking for the shot, not
    // with the cannon firing.
    EXPECT_EQ(s.ball->parent(), nullptr) << "the ball left the barrel";
    s.controller->Jump(true);
    s.controller->Jump(false);
    s.Run(0.1);
    EXPECT_EQ(s.cannon->shots, 1) << "one arming, one shot";
}

TEST(BallCannon, ThePressItselfShoots) {
    CannonScene s({1, 0});
    s.controller->SetCanShoot();
    s.controller->Jump(false);
    // No frame has run since the press: the shot is asked for inside Jump itself.
    EXPECT_EQ(s.cannon->shots, 1);
    EXPECT_TRUE(s.bullet().flying());
}

TEST(BallCannon, SpinFollowsTheSideOfTheShot) {
    struct Case {
        Vector2 direction;
        float sign;
    };
    // Only a shot to the left turns the other way; straight up, with x at 0, counts as right.
    for (Case c : {Case{{1, 0}, 1.0f}, Case{{-1, 0}, -1.0f}, Case{{0, 1}, 1.0f}, Case{{-0.6f, 0.8f}, -1.0f}}) {
        SCOPED_TRACE(testing::Message() << "direction " << c.direction.x << "," << c.direction.y);
        CannonScene s(c.direction);
        const float before = s.ball->transform().LocalEulerAngles().z;
        s.controller->SetCanShoot();
        s.controller->Jump(false);
        s.Run(0.375);  // half a step of the spin
        // Multiplying by the sign makes both turns positive: -90 times -1 is 90. At 60 frames a
        // second the ball turns about 4 degrees a frame, so 6 allows for one frame.
        EXPECT_NEAR((s.ball->transform().LocalEulerAngles().z - before) * c.sign, 90.0f, 6.0f);
    }
}

TEST(BallCannon, TheFlightEndsAtTheEndOfItsRange) {
    CannonScene s({0, 1}, 3.0f);
    const Vector3 start = s.position();
    s.controller->SetCanShoot();
    s.controller->Jump(false);
    s.controller->Jump(true);
    // The ball flies 18 units a second, so 3 units take about 0.17 s; the rest is margin.
    s.Run(3.0 / 18.0 + 0.05);
    EXPECT_FALSE(s.bullet().bulletActive);
    EXPECT_FALSE(s.body->isKinematic());
    EXPECT_NEAR(s.position().y - start.y, 3.0f, 0.1f);
    EXPECT_FALSE(s.bullet().trailRunning());
    EXPECT_GE(s.trail, 2);
}

TEST(BallCannon, AContactOutsideTheMaskKeepsFlyingButStopsTheTrail) {
    CannonScene s({1, 0});
    s.Block("Sign", 3.0f, 5.6f, 0.4f, 1.2f, "Pickup");  // solid, but not something that ends a flight
    s.Block("Cliff", 8.0f, 8.0f, 1.0f, 6.0f, "Ground");
    s.controller->SetCanShoot();
    s.controller->Jump(false);
    s.controller->Jump(true);
    bool trailStopped = false;
    // In 0.35 s the ball gets about 6.3 units, past the sign at 3 but short of the cliff at 8, so
    // only the sign can have stopped the trail.
    for (int i = 0; i < BallScene::Frames(0.35) && !trailStopped; ++i) {
        s.engine.RunFrames(1);
        trailStopped = !s.bullet().trailRunning();
    }
    ASSERT_TRUE(trailStopped) << "the sign was touched";
    EXPECT_TRUE(s.bullet().bulletActive);
    EXPECT_TRUE(s.bullet().flying());
    const int puffs = s.trail;
    s.Run(0.6);
    EXPECT_EQ(s.trail, puffs);
    // Even 0.95 s of flight would cover about 17 units, less than the range of 20, so the range
    // cannot be what ended it.
    EXPECT_FALSE(s.bullet().bulletActive) << "the cliff on the ground layer ended it; x " << s.position().x;
    EXPECT_LT(s.position().x, 8.0f);
}

TEST(BallCannon, AReviveBeforeTheCannonFiresLeavesNothingToFly) {
    CannonScene s({1, 0});
    s.cannon->fireAtOnce = false;
    s.controller->SetCanShoot();
    s.controller->Jump(false);
    ASSERT_TRUE(s.cannon->pending);
    s.controller->Revive();
    EXPECT_TRUE(s.health().inviolable()) << "the revive blink keeps its invulnerability";
    // The cannon's late callback arrives after the revive and must not start a flight.
    s.cannon->pending();
    EXPECT_FALSE(s.bullet().flying());
    EXPECT_FALSE(s.bullet().trailRunning());
    EXPECT_FALSE(s.body->isKinematic());
}
