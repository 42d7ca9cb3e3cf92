// The rotators' timing and the conveyor's carriers: when they turn, how far, and what happens at
// the end of the belt.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/Collision2D.h"
#include "game/objects/AutoRotate.h"
#include "game/objects/MovingLoop.h"
#include "game/objects/Platform.h"
#include "game/objects/TargetLoop.h"
#include "game/objects/TriggerRotate.h"
#include "tests/game/level/GamePlayControllerFixture.h"

namespace playtest {
namespace {

// The signed difference from zero keeps readings around zero comparable: an angle of 359.9 reads
// as -0.1 and passes a check against 0.
float Angle(const GameObject* g) { return Mathf::DeltaAngle(0, g->transform().EulerAngles().z); }

TEST(AutoRotateTest, BackAndForthItWaitsEachPointsStayBeforeTurningToIt) {
    LevelScene s({.withBall = false});
    GameObject* bar = s.scene->CreateObject("Bar");
    GameObject* holder = s.scene->CreateObject("Rotator");
    // The holder stays inactive while its fields are filled in, so the rotator wakes with its
    // target, points and listener already in place.
    holder->SetActive(false);
    auto* rotator = holder->AddComponent<AutoRotate>();
    rotator->target = bar;
    rotator->rotateSpeed = kPi / 2;  // 90 degrees a second
    // Each entry is an angle and the wait before turning to it, not after reaching it: the 2
    // beside 90 is the opening pause, and the 1 beside 0 is the pause at 90.
    rotator->rotatePoints = {{0, 1}, {90, 2}};
    int stable = 0;
    rotator->onStable.AddListener([&] { ++stable; });
    holder->SetActive(true);
    // Waits 2 s, turns to 90 in 1 s, waits 1 s, turns to 0, waits 2 s, turns to 90 again.
    struct Sample {
        double at;
        float angle;
        // Arrivals fall at 3, 5 and 8 s, and the count rises with each. The samples keep clear of
        // those moments, so a frame more or less cannot change the result.
        int stable;
    } samples[] = {{1.9, 0, 0}, {2.5, 45, 0}, {3.5, 90, 1}, {4.5, 45, 1}, {6.5, 0, 2}, {7.5, 45, 2}, {8.2, 90, 3}};
    double now = 0;
    for (const Sample& sample : samples) {
        // Sample times count from the start while Run takes a duration, so only the gap is run:
        // 0.6 s between 1.9 and 2.5.
        s.Run(sample.at - now);
        now = sample.at;
        EXPECT_NEAR(Angle(bar), sample.angle, 3.0f) << "at " << sample.at << " s";
        EXPECT_EQ(stable, sample.stable) << "at " << sample.at << " s";
    }
}

TEST(AutoRotateTest, FewerThanTwoAnglesLeaveItStill) {
    LevelScene s({.withBall = false});
    GameObject* bar = s.scene->CreateObject("Bar");
    bar->transform().SetEulerAngles({0, 0, 30});
    auto* rotator = s.scene->CreateObject("Rotator")->AddComponent<AutoRotate>();
    rotator->target = bar;
    // The single point has no wait, so a rotator that did act on it would have taken the bar from
    // 30 to 90 well within the 2 s.
    rotator->rotatePoints = {{90, 0}};
    s.Run(2);
    EXPECT_NEAR(Angle(bar), 30, 1e-3f);
}

TEST(TriggerRotateTest, SwitchesTurnItBetweenItsAnglesFromWhereItStands) {
    struct Case {
        bool isOn;
        float startsAt;
    } cases[] = {{false, 0}, {true, 90}};
    for (const Case& c : cases) {
        LevelScene s({.withBall = false});
        GameObject* bar = s.scene->CreateObject("Bar");
        GameObject* holder = s.scene->CreateObject("Rotator");
        holder->SetActive(false);
        auto* rotator = holder->AddComponent<TriggerRotate>();
        rotator->target = bar;
        rotator->end = {0, 0, 90};
        rotator->speed = 90;
        // The flag set before waking decides the starting pose: at the end angle when on, at 0
        // when off. The first check confirms this before any switch is used.
        rotator->IsOn = c.isOn;
        holder->SetActive(true);
        s.Run(0.1);
        EXPECT_NEAR(Angle(bar), c.startsAt, 1e-3f);
        rotator->SwitchOff();
        // A full turn of 90 degrees at 90 a second takes 1 s, so 1.2 s leaves a margin. In the
        // case that starts off, the call finds the bar already at 0 and must leave it there.
        s.Run(1.2);
        EXPECT_NEAR(Angle(bar), 0, 1e-3f);
        rotator->SwitchOn();
        s.Run(0.5);
        EXPECT_NEAR(Angle(bar), 45, 3.0f);
        rotator->SwitchOff();  // halfway: back from 45
        // From 45 the way back takes 0.5 s. A turn that began again from 90 would still be at
        // about 36 after 0.6 s and fail.
        s.Run(0.6);
        EXPECT_NEAR(Angle(bar), 0, 1e-3f);
    }
}

TEST(MovingLoopTest, PointsAlongThePath) {
    const std::vector<Vector3> path = {{0, 0, 0}, {3, 0, 0}, {3, 4, 0}};
    EXPECT_FLOAT_EQ(MovingLoop::PathLength(path), 7);
    struct Case {
        // Distance 5 uses up the 3-unit first leg and goes 2 up the second, giving (3, 2). Exactly
        // 7 is still the last point, whereas 8 lies past the end and gives the first point, not a
        // clamp to the last.
        float distance;
        Vector3 point;
    } cases[] = {{0, {0, 0, 0}}, {2, {2, 0, 0}}, {5, {3, 2, 0}}, {7, {3, 4, 0}}, {8, {0, 0, 0}}};
    for (const Case& c : cases) EXPECT_EQ(MovingLoop::PointAtDistance(path, c.distance), c.point) << c.distance;
}

TEST(MovingLoopTest, ACarrierAtTheEndDropsItsRiderAndStartsAgainFromTheFirstPoint) {
    LevelScene s({.withBall = false});
    GameObject* belt = s.scene->CreateObject("Belt");
    belt->SetActive(false);
    auto* loop = belt->AddComponent<MovingLoop>();
    loop->pointList = {{0, 5, 0}, {4, 5, 0}};
    loop->speed = 2;
    GameObject* carriers = s.scene->CreateObject("Carriers", belt);
    loop->targetParent = carriers;
    GameObject* carrier = s.scene->CreateObject("Carrier", carriers);
    // The carrier begins 3 units along a 4-unit belt, and the loop must pick it up from there;
    // starting it at the first point would put the end 2 s away.
    carrier->transform().SetPosition({3, 5, 0});
    auto* target = carrier->AddComponent<TargetLoop>();
    GameObject* plate = s.scene->CreateObject("Plate", carrier);
    auto* platform = plate->AddComponent<Platform>();
    target->platform = platform;
    target->gear = s.scene->CreateObject("Gear", carrier);
    belt->SetActive(true);

    GameObject* rider = s.scene->CreateObject("Ball");
    rider->tag = "Player";
    rider->transform().SetPosition({3, 6, 0});
    Collision2D landing;
    landing.gameObject = rider;
    // The landing is reported by hand, so the rider is attached without depending on the physics
    // step.
    platform->OnCollisionEnter2D(landing);
    ASSERT_EQ(platform->child.Get(), rider);

    s.Run(0.4);  // 1 unit to the end at 2 units/s
    EXPECT_NEAR(carrier->transform().Position().x, 3.8f, 0.05f);
    EXPECT_EQ(platform->child.Get(), rider);
    // At 0.6 s in all the carrier has covered 1.2 units, past the end it met at 0.5 s, so the jump
    // and the drop have both happened.
    s.Run(0.2);
    EXPECT_LT(carrier->transform().Position().x, 0.5f) << "jumped back to the start";
    EXPECT_FALSE(platform->child.Get()) << "the rider was dropped at the end";
    EXPECT_EQ(rider->parent(), nullptr);
    // The wheel turns as a wheel of radius 0.5 rolling at the belt's speed: 4 rad/s, clockwise.
    EXPECT_TRUE(target->spinning());
    const float before = target->gear.Get()->transform().LocalEulerAngles().z;
    s.Run(0.25);
    // A quarter second at 4 rad/s is one radian, about 57.3 degrees, negative because it is
    // clockwise.
    EXPECT_NEAR(target->gear.Get()->transform().LocalEulerAngles().z - before, -kRad2Deg, 3.0f);
}

}  // namespace
}  // namespace playtest
