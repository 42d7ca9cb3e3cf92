/*
 * Checks that an object's transform and its physics body stay in agreement, whichever of the two
 * was moved. Dynamic bodies, and kinematic ones with a velocity, carry their object along; an
 * object moved by code, by a parent or by a change of scale carries its body or collider instead.
 * Tests alternate transform changes with Steps or RunFrames, because the two sides meet when a
 * fixed step runs. Frames come at 60 a second and steps at 50, so some frames run no step.
 */
#include <gtest/gtest.h>

#include "PhysicsTestScene.h"
#include "engine/physics/Physics2D.h"

using namespace rb;
using rbtest::ContactRecorder;
using rbtest::PhysicsScene;

TEST(TransformSync, DynamicBodyMovesItsObjectAndAFallMatchesGravity) {
    PhysicsScene s;
    GameObject* ball = s.Ball("ball", {0, 10});
    s.Steps(50);  // one second
    auto* body = ball->GetComponent<Rigidbody2D>();
    EXPECT_NEAR(ball->transform().Position().y, body->position().y, 1e-5f);
    // The formula gives 10 - 4.905 = 5.095. The wide tolerance allows for gravity being applied in
    // 50 separate steps and not continuously.
    EXPECT_NEAR(ball->transform().Position().y, 10.0f - 0.5f * 9.81f, 0.15f);
    EXPECT_NEAR(body->velocity().y, -9.81f, 0.05f);
}

TEST(TransformSync, ObjectMovedByCodeCarriesItsBodyAndKeepsItsVelocity) {
    PhysicsScene s;
    GameObject* ball = s.Ball("ball", {0, 0});
    auto* body = ball->GetComponent<Rigidbody2D>();
    body->SetGravityScale(0);
    body->SetVelocity({2, 0});
    s.Steps(1);
    // The body is already moving here, so the step after this must first take the new position and
    // then add one step of motion, 2 * 0.02 = 0.04, to reach 10.04. Had the move been ignored, x
    // would be near 0.08.
    ball->transform().SetPosition({10, 5});
    s.Steps(1);
    EXPECT_NEAR(body->position().x, 10.0f + 2.0f * 0.02f, 1e-4f);
    EXPECT_NEAR(body->position().y, 5.0f, 1e-4f);
    EXPECT_NEAR(body->velocity().x, 2.0f, 1e-4f) << "a teleport keeps the velocity";
}

TEST(TransformSync, KinematicBodyParentedToAMovingPlatformRidesIt) {
    PhysicsScene s;
    GameObject* platform = s.Ground("platform", 0, 0, 4);
    GameObject* rider = s.scene->CreateObject("rider", platform);
    // The local offset is from the platform's centre at y = -0.5, so the rider's world height is
    // 0.5.
    rider->transform().SetLocalPosition({0, 1});
    rider->AddComponent<BoxCollider2D>();
    auto* body = rider->AddComponent<Rigidbody2D>();
    body->SetBodyType(RigidbodyType2D::Kinematic);
    for (int frame = 0; frame < 60; ++frame) {
        // 60 frames of 0.05 carry the platform, and the rider as its child, to x = 3.
        platform->transform().Translate({0.05f, 0, 0});  // what a tween does every frame
        s.engine.RunFrames(1);
    }
    Vector3 expected = rider->transform().Position();
    EXPECT_NEAR(expected.x, 3.0f, 1e-4f);
    // The last frame may have run no fixed step, so one more lets the body catch up with its
    // object before the two are compared.
    s.Steps(1);
    EXPECT_NEAR(body->position().x, expected.x, 1e-3f);
    EXPECT_NEAR(body->position().y, expected.y, 1e-3f);
    EXPECT_NEAR(rider->transform().Position().x, 3.0f, 1e-3f) << "the body never pulls its object back";
}

TEST(TransformSync, DynamicBallParentedToAMovingPlatformIsCarried) {
    // A platform without a body and one with a kinematic body must carry the ball the same way.
    for (bool kinematicPlatform : {false, true}) {
        PhysicsScene s;
        s.Ground("floor", 0, -5, 100);
        GameObject* platform = s.Ground("platform", 0, 0, 4);
        if (kinematicPlatform) platform->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
        GameObject* ball = s.Ball("ball", {0, 0.6f});
        // The ball falls the last 0.1 and settles, so the resting height is measured before
        // anything moves.
        s.Steps(30);
        float restY = ball->transform().Position().y;
        ASSERT_NEAR(restY, 0.5f, 0.02f);
        ball->SetParent(platform);  // the platform takes the ball on, as it does when it lands
        for (int frame = 0; frame < 60; ++frame) {
            platform->transform().Translate({0.03f, 0, 0});
            s.engine.RunFrames(1);
        }
        const char* kind = kinematicPlatform ? "kinematic platform" : "static platform";
        // 60 frames of 0.03 make 1.8. If the ball were moved both by its parent and by physics, it
        // would end near 3.6.
        EXPECT_NEAR(ball->transform().Position().x, 1.8f, 0.05f) << kind << ": carried once, not twice";
        EXPECT_NEAR(ball->transform().LocalPosition().x, 0.0f, 0.05f) << kind << ": not sliding on it";
        EXPECT_NEAR(ball->transform().Position().y, restY, 0.02f) << kind << ": still resting on it";
        ball->SetParent(nullptr);
        float x = ball->transform().Position().x;
        // The platform moved at 1.8 units a second. A ball that kept that speed after release
        // would drift about 0.7 in these 20 steps, far beyond the tolerance.
        s.Steps(20);
        EXPECT_NEAR(ball->transform().Position().x, x, 0.05f) << kind << ": released, it stays where it was left";
    }
}

TEST(TransformSync, KinematicBodyMovedByItsVelocityWritesBack) {
    PhysicsScene s;
    GameObject* mover = s.Ball("mover", {0, 0});
    auto* body = mover->GetComponent<Rigidbody2D>();
    body->SetBodyType(RigidbodyType2D::Kinematic);
    body->SetVelocity({1, 0});
    // Angular velocity is in degrees a second, so one second turns the object by 90.
    body->SetAngularVelocity(90);
    s.Steps(50);
    EXPECT_NEAR(mover->transform().Position().x, 1.0f, 1e-3f);
    EXPECT_NEAR(mover->transform().EulerAngles().z, 90.0f, 0.1f);
}

TEST(TransformSync, MoveRotationRollsADynamicWheelAlongTheGround) {
    PhysicsScene s;
    s.Ground("ground", 0, 0, 40);
    GameObject* wheel = s.Ball("wheel", {0, 0.5f});
    auto* body = wheel->GetComponent<Rigidbody2D>();
    // The wheel settles on the ground first, since friction needs contact to turn spin into
    // travel.
    s.Steps(10);
    float angle = body->rotation();
    for (int i = 0; i < 50; ++i) {
        // Each target is 3.6 degrees beyond the last, half a turn over 50 steps. Rolling without
        // slipping at radius 0.5 would cover about 1.57 units; the check asks for 0.5, which
        // leaves room for slip.
        angle -= 180.0f * 0.02f;  // clockwise: rolls to the right
        body->MoveRotation(angle);
        s.Steps(1);
    }
    EXPECT_GT(wheel->transform().Position().x, 0.5f) << "friction turned the spin into motion";
}

TEST(TransformSync, ScaleChangeResizesTheColliderWithoutEndingItsContacts) {
    PhysicsScene s;
    GameObject* column = s.Trigger("column", {0, 0}, {2, 2});
    auto* log = column->AddComponent<ContactRecorder>();
    GameObject* ball = s.Ball("ball", {0, 0});
    ball->GetComponent<Rigidbody2D>()->SetGravityScale(0);
    s.Steps(2);
    for (int i = 0; i < 10; ++i) {
        // Size and scale change together, and the ball stays inside throughout. The first pass
        // sets the starting values again; the last has a size of 2.9 and a scale of 1.45, about
        // 4.2 high.
        column->GetComponent<BoxCollider2D>()->SetSize({2, 2.0f + 0.1f * static_cast<float>(i)});
        column->transform().SetLocalScale({1, 1.0f + 0.05f * static_cast<float>(i), 1});
        s.Steps(1);
    }
    // If a resize dropped the contact and made it again, an exit and a second enter would show up
    // here.
    EXPECT_EQ(log->events, (std::vector<std::string>{"enter:ball"})) << "a growing lift keeps its rider";
    EXPECT_NEAR(column->GetComponent<BoxCollider2D>()->bounds().height, 2.9f * 1.45f, 1e-3f);
}

TEST(TransformSync, GravityAndGravityScaleSetTheFall) {
    struct Case {
        const char* name;
        Vector2 gravity;
        float scale;
        float expectedVy;  // after one second
    };
    const Case cases[] = {
        {"default", {0, -9.81f}, 1.0f, -9.81f},
        {"heavier fall", {0, -9.81f}, 2.5f, -24.525f},
        {"world gravity changed", {0, -20.0f}, 1.0f, -20.0f},
        {"weightless", {0, -9.81f}, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        PhysicsScene s;
        // Gravity is set after the scene is built, because the constructor resets the global
        // settings to their defaults.
        Physics2D::SetGravity(c.gravity);
        auto* body = s.Ball("ball", {0, 0})->GetComponent<Rigidbody2D>();
        body->SetGravityScale(c.scale);
        // After one second the speed equals gravity times the scale: -9.81 * 2.5 = -24.525.
        s.Steps(50);
        EXPECT_NEAR(body->velocity().y, c.expectedVy, 1e-3f) << c.name;
    }
    EXPECT_EQ(Physics2D::gravity(), (Vector2{0, -9.81f})) << "the scene helper restores the default";
}

TEST(TransformSync, KinematicMoveRotationTurnsTheObject) {
    PhysicsScene s;
    GameObject* wheel = s.Ball("wheel", {0, 0});
    auto* body = wheel->GetComponent<Rigidbody2D>();
    body->SetBodyType(RigidbodyType2D::Kinematic);
    for (int i = 1; i <= 10; ++i) {
        // The argument is an absolute angle and not an amount to add: 9, 18, up to 90 degrees.
        // Counting from 1 makes the first call a real turn.
        body->MoveRotation(9.0f * static_cast<float>(i));
        s.Steps(1);
    }
    EXPECT_NEAR(wheel->transform().EulerAngles().z, 90.0f, 1e-2f);
    s.Steps(5);
    EXPECT_NEAR(wheel->transform().EulerAngles().z, 90.0f, 1e-2f) << "it stops when no longer driven";
}

TEST(TransformSync, RotatedStaticColliderTurnsWithItsObject) {
    PhysicsScene s;
    GameObject* bar = s.scene->CreateObject("bar");
    bar->AddComponent<BoxCollider2D>()->SetSize({4, 0.2f});
    // The bar reaches 2 units to either side but only 0.1 up and down, so the point at 1.8 on x is
    // inside and the one on y is not. After the quarter turn the two swap.
    s.Steps(1);
    EXPECT_NE(Physics2D::OverlapPoint({1.8f, 0}), nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint({0, 1.8f}), nullptr);
    bar->transform().SetLocalEulerAngles({0, 0, 90});  // a rotator turned it upright
    s.Steps(1);
    EXPECT_EQ(Physics2D::OverlapPoint({1.8f, 0}), nullptr);
    EXPECT_NE(Physics2D::OverlapPoint({0, 1.8f}), nullptr);
    // The bounds are aligned to the axes, so an upright bar has its width and height exchanged.
    Rect b = bar->GetComponent<BoxCollider2D>()->bounds();
    EXPECT_NEAR(b.width, 0.2f, 1e-4f);
    EXPECT_NEAR(b.height, 4.0f, 1e-4f);
}
