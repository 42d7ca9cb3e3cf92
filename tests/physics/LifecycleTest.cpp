/*
 * Follows colliders, bodies and effectors through changes of owner, world and time: a body added
 * or removed late, a collider moved under a body, paused time, a scene switch, and a step asked
 * for at the wrong moment. Most tests use PhysicsScene and count its steps. The two scene switch
 * tests build an Engine themselves, because they register two scenes and load one after the other.
 * In those a load is followed by frames before its result is checked.
 */
#include <gtest/gtest.h>

#include "PhysicsTestScene.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/BuoyancyEffector2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsWorld2D.h"

using namespace rb;
using rbtest::ContactRecorder;
using rbtest::PhysicsScene;

TEST(PhysicsLifecycle, BodyAddedAfterItsColliderTakesItOver) {
    PhysicsScene s;
    GameObject* ball = s.scene->CreateObject("ball");
    ball->transform().SetPosition({0, 5});
    auto* circle = ball->AddComponent<CircleCollider2D>();
    EXPECT_EQ(circle->attachedRigidbody(), nullptr) << "static until a body arrives";
    auto* body = ball->AddComponent<Rigidbody2D>();
    EXPECT_EQ(circle->attachedRigidbody(), body);
    // Half a second of falling covers about 1.2 units, from 5 to about 3.8.
    s.Steps(25);
    EXPECT_LT(ball->transform().Position().y, 4.0f);
}

TEST(PhysicsLifecycle, RemovingTheBodyLeavesAStaticCollider) {
    PhysicsScene s;
    GameObject* ball = s.Ball("ball", {0, 5});
    s.Steps(10);
    Destroy(ball->GetComponent<Rigidbody2D>());
    // Gives the removal a step to take effect before the height is read; after that the position
    // must not change by a single bit.
    s.Steps(1);
    float y = ball->transform().Position().y;
    s.Steps(20);
    EXPECT_EQ(ball->transform().Position().y, y) << "nothing moves it now";
    auto* circle = ball->GetComponent<CircleCollider2D>();
    EXPECT_TRUE(circle->isInWorld());
    EXPECT_EQ(circle->attachedRigidbody(), nullptr);
    // The collider must be found where the ball stopped, not where it was first created.
    EXPECT_EQ(Physics2D::OverlapPoint({0, y}), circle);
}

TEST(PhysicsLifecycle, ColliderMovedUnderABodyJoinsIt) {
    PhysicsScene s;
    GameObject* ball = s.Ball("ball", {0, 5});
    GameObject* hat = s.scene->CreateObject("hat");
    // The hat's lower edge is at 5.6 and the top of the ball at 5.5, so they do not touch before
    // they are joined.
    hat->transform().SetPosition({0, 5.8f});
    auto* box = hat->AddComponent<BoxCollider2D>();
    box->SetSize({0.4f, 0.4f});
    s.Steps(1);
    hat->SetParent(ball);
    // Read after SetParent, since only then is the local position relative to the ball. It is
    // slightly over 0.8, because the ball fell for one step while the hat stood still.
    float offset = hat->transform().LocalPosition().y;
    s.Steps(25);
    EXPECT_EQ(box->attachedRigidbody(), ball->GetComponent<Rigidbody2D>());
    EXPECT_NEAR(hat->transform().Position().y - ball->transform().Position().y, offset, 1e-4f);
    EXPECT_NEAR(box->bounds().Center().y, hat->transform().Position().y, 1e-3f) << "the shape rides the body";
    EXPECT_LT(hat->transform().Position().y, 5.0f);
}

TEST(PhysicsLifecycle, PausedTimeStepsNothingAndSendsNothing) {
    PhysicsScene s;
    GameObject* zone = s.Trigger("zone", {0, 0}, {2, 2});
    auto* log = zone->AddComponent<ContactRecorder>();
    GameObject* ball = s.Ball("ball", {0, 3});
    // Frames still run at scale 0, but no fixed step comes due, so the ball must stay at exactly
    // 3.
    s.engine.time().timeScale = 0.0f;
    s.engine.RunFrames(120);
    EXPECT_EQ(ball->transform().Position().y, 3.0f);
    EXPECT_TRUE(log->events.empty());
    s.engine.time().timeScale = 1.0f;
    s.Steps(60);
    EXPECT_EQ(log->Count("enter:ball"), 1);
}

TEST(PhysicsLifecycle, SwitchingScenesWithContactsTearsDownQuietly) {
    Engine engine({.deterministic = true});
    // The settings are global to the process, so an earlier test may have left its own layers or
    // gravity in them.
    PhysicsSettings::Global().ResetToDefaults();
    int callbacksDuringTeardown = 0;
    bool tearingDown = false;
    engine.scenes().Register("A", [&](Scene& scene) {
        GameObject* ground = scene.CreateObject("ground");
        ground->AddComponent<BoxCollider2D>()->SetSize({10, 1});
        auto* log = ground->AddComponent<ContactRecorder>();
        log->onCollisionEnter = [](const Collision2D&) {};
        GameObject* zone = scene.CreateObject("zone");
        auto* area = zone->AddComponent<BoxCollider2D>();
        area->SetSize({4, 4});
        area->SetTrigger(true);
        GameObject* ball = scene.CreateObject("ball");
        // The ball rests on the ground inside the zone, so a collision and a trigger contact are
        // both open when the scene is switched.
        ball->transform().SetPosition({0, 1});
        ball->AddComponent<CircleCollider2D>();
        ball->AddComponent<Rigidbody2D>();
        // Counts exits only while the flag is set, so that those sent in normal play before the
        // switch do not matter.
        struct Spy final : Component {
            int* count;
            bool* flag;
            void OnTriggerExit2D(Collider2D*) override { *count += *flag ? 1 : 0; }
            void OnCollisionExit2D(const Collision2D&) override { *count += *flag ? 1 : 0; }
        };
        auto* spy = ball->AddComponent<Spy>();
        spy->count = &callbacksDuringTeardown;
        spy->flag = &tearingDown;
    });
    engine.scenes().Register("B", [](Scene& scene) { scene.CreateObject("empty"); });
    ASSERT_TRUE(engine.scenes().LoadScene("A"));
    engine.RunFrames(60);
    ASSERT_GT(Physics2D::ActiveWorld()->ContactPairCount(), 0u);
    // Set before the load is asked for, so exits are counted whether the old scene goes at once or
    // in a later frame.
    tearingDown = true;
    ASSERT_TRUE(engine.scenes().LoadScene("B"));
    engine.RunFrames(2);
    EXPECT_EQ(callbacksDuringTeardown, 0);
    EXPECT_EQ(engine.scenes().activeScene()->name(), "B");
    EXPECT_EQ(Physics2D::ActiveWorld()->ContactPairCount(), 0u);
}

TEST(PhysicsLifecycle, KeptObjectOutlivesTheWorldItWasBuiltInAndJoinsItsNewScenesWorld) {
    Engine engine({.deterministic = true});
    PhysicsSettings::Global().ResetToDefaults();
    GameObject* kept = nullptr;
    engine.scenes().Register("A", [&](Scene& scene) {
        // The kept tree holds a collider, an effector and a child with its own body, so all three
        // kinds have to change worlds.
        kept = scene.CreateObject("pool");
        auto* area = kept->AddComponent<BoxCollider2D>();
        area->SetTrigger(true);
        kept->AddComponent<BuoyancyEffector2D>();
        GameObject* ball = scene.CreateObject("ball", kept);
        ball->AddComponent<CircleCollider2D>();
        ball->AddComponent<Rigidbody2D>();
    });
    engine.scenes().Register("B", [](Scene& scene) { scene.CreateObject("empty"); });
    ASSERT_TRUE(engine.scenes().LoadScene("A"));
    engine.RunFrames(5);
    // Must come before the next load, or the object would go down with scene A.
    DontDestroyOnLoad(kept);
    ASSERT_TRUE(engine.scenes().LoadScene("B"));
    engine.RunFrames(5);
    kept->SetActive(false);  // its old world is gone: nothing of it may be touched
    // Switching off and on makes the components leave one world and join another, which is where a
    // pointer to the old one would be used.
    kept->SetActive(true);
    engine.RunFrames(5);
    EXPECT_TRUE(kept->GetComponent<BoxCollider2D>()->isInWorld()) << "back in the world of the scene it lives in";
}

TEST(PhysicsLifecycle, StepAskedForFromACallbackIsRefused) {
    PhysicsScene s;
    GameObject* zone = s.Trigger("zone", {0, 0}, {2, 2});
    auto* log = zone->AddComponent<ContactRecorder>();
    GameObject* ball = s.Ball("ball", {0, 0});
    ball->GetComponent<Rigidbody2D>()->SetGravityScale(0);
    // The ball starts inside the zone, so the first step already triggers the callback. The speed
    // of 1 makes the number of steps visible in its position.
    ball->GetComponent<Rigidbody2D>()->SetVelocity({0, 1});
    log->onTriggerEnter = [](Collider2D*) { Physics2D::ActiveWorld()->Step(0.02f); };
    ScopedLogCapture capture;
    s.Steps(1);
    EXPECT_TRUE(capture.Contains("inside a contact callback"));
    // One step moves the ball 1 * 0.02 = 0.02; had the inner step run as well, it would be at
    // 0.04.
    EXPECT_NEAR(ball->GetComponent<Rigidbody2D>()->position().y, 0.02f, 1e-5f) << "one step, not two";
}
