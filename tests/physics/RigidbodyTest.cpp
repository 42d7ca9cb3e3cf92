/*
 * Checks how a Rigidbody2D behaves when its type, constraints, mass, velocity or activity change
 * while it is in the world. Tests set the body up through its setters, run fixed steps and compare
 * the object's position, or the events a ContactRecorder has written, with values worked out from
 * speed and time. A fixed step lasts 0.02 seconds, so 50 steps make one second. Gravity is
 * switched off where a fall would disturb the result.
 */
#include <gtest/gtest.h>

#include "PhysicsTestScene.h"

using namespace rb;
using rbtest::ContactRecorder;
using rbtest::PhysicsScene;

TEST(Rigidbody, TypeChangeInsideATriggerNeitherExitsNorEntersAgain) {
    PhysicsScene s;
    GameObject* cannon = s.Trigger("cannon", {0, 0}, {2, 2});
    auto* log = cannon->AddComponent<ContactRecorder>();
    GameObject* ball = s.Ball("ball", {0, 0});
    auto* body = ball->GetComponent<Rigidbody2D>();
    body->SetGravityScale(0);
    // The enter must be logged before the type changes, so that a second one can be told from the
    // first.
    s.Steps(2);
    ASSERT_EQ(log->events, (std::vector<std::string>{"enter:ball"}));
    body->SetBodyType(RigidbodyType2D::Kinematic);  // caught by the cannon
    s.Steps(5);
    body->SetBodyType(RigidbodyType2D::Dynamic);
    s.Steps(5);
    EXPECT_EQ(log->events, (std::vector<std::string>{"enter:ball"}));
    // Moving the ball out shows the contact was still being tracked through both type changes: one
    // exit follows, and no further enter.
    ball->transform().SetPosition({10, 0});
    s.Steps(1);
    EXPECT_EQ(log->events, (std::vector<std::string>{"enter:ball", "exit:ball"}));
}

TEST(Rigidbody, KinematicBodyReportsStaticContactsOnlyWhenAskedForAll) {
    for (bool full : {false, true}) {
        PhysicsScene s;
        s.Ground("wall", 3, 2, 1, 4);
        GameObject* bullet = s.Ball("bullet", {0, 0.5f});
        auto* body = bullet->GetComponent<Rigidbody2D>();
        // A kinematic body against a static wall normally reports nothing; the full contacts flag
        // turns those reports on.
        body->SetBodyType(RigidbodyType2D::Kinematic);
        body->SetUseFullKinematicContacts(full);
        auto* log = bullet->AddComponent<ContactRecorder>();
        body->SetVelocity({5, 0});
        // At 5 units a second the bullet goes from 0 to 5 and passes right through the wall, which
        // spans x from 2.5 to 3.5.
        s.Steps(50);
        EXPECT_EQ(log->Count("hit:wall"), full ? 1 : 0) << "full=" << full;
        EXPECT_GT(bullet->transform().Position().x, 4.0f) << "a kinematic body is never pushed back";
        if (full) {
            // The normal points from the wall towards the bullet, which came from the left.
            EXPECT_NEAR(log->lastEnter.contacts()[0].normal.x, -1.0f, 1e-3f);
        }
    }
}

TEST(Rigidbody, KinematicBodyPassingAStaticTriggerIsSeen) {
    PhysicsScene s;
    GameObject* coin = s.Trigger("coin", {2, 0}, {0.5f, 0.5f});
    auto* log = coin->AddComponent<ContactRecorder>();
    GameObject* ball = s.Ball("ball", {0, 0});
    ball->GetComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
    // The ball gets no velocity; its object is moved by hand, 4 units over 40 frames. It touches
    // the coin while x is between 1.25 and 2.75, a range far wider than the movement between two
    // steps, so the contact cannot be skipped.
    for (int i = 0; i < 40; ++i) {
        ball->transform().Translate({0.1f, 0, 0});  // flown by a tween
        s.engine.RunFrames(1);
    }
    EXPECT_EQ(log->events, (std::vector<std::string>{"enter:ball", "exit:ball"}));
}

TEST(Rigidbody, FrozenBodyHoldsStillUntilReleased) {
    PhysicsScene s;
    s.Ground("ground", 0, 0, 20);
    GameObject* car = s.scene->CreateObject("car");
    car->transform().SetPosition({0, 2});
    car->AddComponent<BoxCollider2D>()->SetSize({2, 1});
    auto* body = car->AddComponent<Rigidbody2D>();
    body->SetConstraints(kFreezeAll);
    GameObject* ball = s.Ball("ball", {-3, 2.5f});
    ball->GetComponent<Rigidbody2D>()->SetGravityScale(0);
    ball->GetComponent<Rigidbody2D>()->SetVelocity({6, 0});
    auto* carLog = car->AddComponent<ContactRecorder>();
    // The ball needs to cover 1.5 units to touch the car's left side, about 13 steps at this
    // speed, so 40 leave ample time.
    s.Steps(40);
    EXPECT_EQ(carLog->Count("hit:ball"), 1) << "a frozen body is still touched";
    EXPECT_NEAR(car->transform().Position().x, 0.0f, 1e-4f);
    EXPECT_NEAR(car->transform().Position().y, 2.0f, 1e-4f) << "not even gravity moves it";
    // The car has been still for 40 steps, and lifting the constraints alone must get it falling
    // again. It rests with its centre half its height above the ground, at 0.5.
    body->SetConstraints(kConstraintsNone);
    s.Steps(60);
    EXPECT_NEAR(car->transform().Position().y, 0.5f, 0.02f) << "released, it drops onto the ground";
}

TEST(Rigidbody, SingleAxisFreezeAndFrozenRotation) {
    PhysicsScene s;
    GameObject* slider = s.Ball("slider", {0, 5});
    auto* body = slider->GetComponent<Rigidbody2D>();
    // The locks are set first, so the upward speed and the spin below go to a body already frozen
    // on those axes. Along x it stays free: 2 units a second for half a second gives 1.
    body->SetConstraints(kFreezePositionY | kFreezeRotation);
    body->SetVelocity({2, 3});
    body->SetAngularVelocity(100);
    s.Steps(25);
    EXPECT_NEAR(slider->transform().Position().y, 5.0f, 1e-4f);
    EXPECT_NEAR(slider->transform().Position().x, 1.0f, 1e-3f);
    EXPECT_EQ(body->angularVelocity(), 0.0f);
}

TEST(Rigidbody, MassIsWhatTheDesignerSetsWhateverTheColliderSize) {
    PhysicsScene s;
    for (float size : {0.5f, 1.0f, 3.0f}) {
        GameObject* box = s.scene->CreateObject("box");
        box->AddComponent<BoxCollider2D>()->SetSize({size, size});
        auto* body = box->AddComponent<Rigidbody2D>();
        body->SetGravityScale(0);
        body->SetMass(2.0f);
        // An impulse divided by the mass gives the speed, 4 / 2 = 2, and it applies at once, so no
        // step is run. If mass followed area, sizes 0.5 and 3 would give very different speeds.
        body->AddForce({4, 0}, ForceMode2D::Impulse);
        EXPECT_NEAR(body->velocity().x, 2.0f, 1e-4f) << "size " << size;
    }
}

TEST(Rigidbody, SettingsMadeWhileInactiveApplyOnActivationAndNotSimulatedMeansAbsent) {
    PhysicsScene s;
    GameObject* ball = s.Ball("ball", {0, 0});
    ball->SetActive(false);
    auto* body = ball->GetComponent<Rigidbody2D>();
    // Both values are set while the ball is inactive and must survive activation: 1 unit a second
    // for 50 steps ends at y = 1.
    body->SetGravityScale(0);
    body->SetVelocity({0, 1});
    ball->SetActive(true);
    s.Steps(50);
    EXPECT_NEAR(ball->transform().Position().y, 1.0f, 1e-3f);

    GameObject* zone = s.Trigger("zone", {0, 1}, {3, 3});
    auto* log = zone->AddComponent<ContactRecorder>();
    // Stopped at (0, 1), the ball stays in the middle of the zone, so the later exit and enter can
    // come only from SetSimulated.
    body->SetVelocity({0, 0});
    s.Steps(1);
    ASSERT_EQ(log->Count("enter:ball"), 1);
    // The exit is delivered during this call, before another step. Coming back is different: the
    // new enter is expected after a step.
    body->SetSimulated(false);
    EXPECT_EQ(log->Count("exit:ball"), 1);
    s.Steps(5);
    EXPECT_EQ(log->Count("enter:ball"), 1);
    body->SetSimulated(true);
    s.Steps(1);
    EXPECT_EQ(log->Count("enter:ball"), 2);
}

TEST(Rigidbody, BadNumbersAreRefused) {
    PhysicsScene s;
    GameObject* ball = s.Ball("ball", {0, 0});
    auto* body = ball->GetComponent<Rigidbody2D>();
    body->SetGravityScale(0);
    body->SetVelocity({1, 0});
    // A refused value leaves the last good one in place: velocity stays at 1 and mass at its
    // starting value of 1. One NaN let through would spread into the position.
    body->SetVelocity({std::nanf(""), 0});
    body->AddForce({std::numeric_limits<float>::infinity(), 0}, ForceMode2D::Impulse);
    body->SetMass(-1);
    body->SetMass(0);
    s.Steps(10);
    EXPECT_EQ(body->velocity().x, 1.0f);
    EXPECT_EQ(body->mass(), 1.0f);
    EXPECT_TRUE(std::isfinite(ball->transform().Position().x));
}
