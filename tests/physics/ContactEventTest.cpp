/*
 * Checks which contact events reach which object, in what order and with what data.
 * ContactRecorder components log events as strings such as "enter:ball", and the tests compare
 * these logs after a given number of steps. Most trigger tests start from BallInZone, where one
 * contact is already open, and then end it in different ways: by disabling, deactivating, moving,
 * destroying or reparenting. Recorders have to be attached before the step that makes the contact,
 * or its enter is missed.
 */
#include <gtest/gtest.h>

#include "PhysicsTestScene.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsWorld2D.h"

using namespace rb;
using rbtest::ContactRecorder;
using rbtest::PhysicsScene;

namespace {

// A ball with no gravity sitting inside a large trigger, both recording.
struct BallInZone {
    // Members are initialised in the order they are declared, so the scene must stay first and the
    // recorders must follow the objects they are added to.
    PhysicsScene s;
    GameObject* zone = s.Trigger("zone", {0, 0}, {4, 4});
    GameObject* ball = s.Ball("ball", {0, 0});
    ContactRecorder* zoneLog = zone->AddComponent<ContactRecorder>();
    ContactRecorder* ballLog = ball->AddComponent<ContactRecorder>();
    BallInZone() {
        // Without gravity the ball stays in the zone for as long as a test runs. The steps that
        // follow deliver the first enter, so both logs begin with exactly that entry.
        ball->GetComponent<Rigidbody2D>()->SetGravityScale(0);
        s.Steps(2);
    }
};

}  // namespace

TEST(TriggerEvents, BodyFallingThroughGetsOneEnterAndOneExitOnBothSides) {
    PhysicsScene s;
    GameObject* zone = s.Trigger("zone", {0, 0}, {2, 0.5f});
    GameObject* ball = s.Ball("ball", {0, 3});
    auto* zoneLog = zone->AddComponent<ContactRecorder>();
    auto* ballLog = ball->AddComponent<ContactRecorder>();
    // Three seconds of free fall cover about 44 units, far more than the way through the zone.
    s.Steps(150);
    ASSERT_LT(ball->transform().Position().y, -3.0f) << "the ball fell through";
    EXPECT_EQ(zoneLog->events, (std::vector<std::string>{"enter:ball", "exit:ball"}));
    EXPECT_EQ(ballLog->events, (std::vector<std::string>{"enter:zone", "exit:zone"}));
    EXPECT_GT(zoneLog->stays, 0);
}

TEST(TriggerEvents, DisablingTheTriggerWhileInsideSendsOneExitAtOnceAndNothingStale) {
    BallInZone t;
    ASSERT_EQ(t.zoneLog->events, (std::vector<std::string>{"enter:ball"}));
    auto* area = t.zone->GetComponent<BoxCollider2D>();
    // No step runs between this call and the checks, so the exit has to be sent from within
    // SetEnabled itself.
    area->SetEnabled(false);
    EXPECT_EQ(t.zoneLog->events, (std::vector<std::string>{"enter:ball", "exit:ball"})) << "exit at once";
    EXPECT_EQ(t.ballLog->events, (std::vector<std::string>{"enter:zone", "exit:zone"}));
    int staysBefore = t.zoneLog->stays;
    t.s.Steps(10);
    EXPECT_EQ(t.zoneLog->events.size(), 2u) << "no stale stay or second exit";
    EXPECT_EQ(t.zoneLog->stays, staysBefore);
    area->SetEnabled(true);
    t.s.Steps(1);
    EXPECT_EQ(t.zoneLog->Count("enter:ball"), 2) << "switched back on, it sees the ball again";
}

TEST(TriggerEvents, DeactivatingTheBallTellsTheTriggerButNotTheInactiveBall) {
    BallInZone t;
    // The ball is inactive when the exit goes out and does not hear it. After reactivation its log
    // therefore holds two enters with no exit between them, while the zone's log stays paired.
    t.ball->SetActive(false);
    EXPECT_EQ(t.zoneLog->events, (std::vector<std::string>{"enter:ball", "exit:ball"}));
    EXPECT_EQ(t.ballLog->events, (std::vector<std::string>{"enter:zone"}));
    t.s.Steps(5);
    EXPECT_EQ(t.zoneLog->events.size(), 2u);
    t.ball->SetActive(true);
    t.s.Steps(1);
    EXPECT_EQ(t.zoneLog->Count("enter:ball"), 2);
    EXPECT_EQ(t.ballLog->Count("enter:zone"), 2);
}

TEST(TriggerEvents, DisablingOwnColliderInsideEnterStillTellsTheOtherSideEnterBeforeExit) {
    // A coin switches its own area off when the ball enters it.
    BallInZone t;
    PhysicsScene& s = t.s;
    GameObject* coin = s.Trigger("coin", {3, 0}, {1, 1});
    auto* coinLog = coin->AddComponent<ContactRecorder>();
    // Switches the collider off while its own enter is still being delivered. The ball must get
    // both events all the same, whichever side is told first.
    coinLog->onTriggerEnter = [coin](Collider2D*) { coin->GetComponent<BoxCollider2D>()->SetEnabled(false); };
    // The ball now spans x from 2.5 to 3.5, clear of the zone's edge at 2, so this move also ends
    // the old contact.
    t.ball->transform().SetPosition({3, 0});
    s.Steps(1);
    EXPECT_EQ(coinLog->events, (std::vector<std::string>{"enter:ball", "exit:ball"}));
    EXPECT_EQ(t.ballLog->Count("enter:coin"), 1);
    EXPECT_EQ(t.ballLog->Count("exit:coin"), 1);
    s.Steps(3);
    EXPECT_EQ(t.ballLog->Count("enter:coin"), 1) << "collected once";
}

TEST(TriggerEvents, DestroyingObjectsInsideCallbacksIsSafe) {
    struct Case {
        const char* name;
        bool destroyOther;  // the trigger destroys the ball, or itself
    };
    for (const Case c : {Case{"destroys the entering ball", true}, Case{"destroys itself", false}}) {
        BallInZone t;
        GameObject* coin = t.s.Trigger("coin", {3, 0}, {1, 1});
        int coinEnters = 0;
        // In the second case the running callback is stored on the very object it destroys, so the
        // coin has to outlive the call.
        coin->AddComponent<ContactRecorder>()->onTriggerEnter = [&, coin](Collider2D* other) {
            ++coinEnters;
            Destroy(c.destroyOther ? other->gameObject() : coin);
        };
        t.ball->transform().SetPosition({3, 0});
        t.s.Steps(5);
        if (c.destroyOther) {
            EXPECT_EQ(t.s.scene->Find("ball"), nullptr) << c.name;
        } else {
            EXPECT_EQ(t.s.scene->Find("coin"), nullptr) << c.name;
            EXPECT_EQ(t.ballLog->Count("exit:coin"), 1) << c.name << ": the survivor hears the exit";
            EXPECT_EQ(t.ballLog->Count("enter:coin"), 1) << c.name;
        }
        // The ball leaves by the jump and, in the first case, is destroyed as well; the two
        // together must still give one exit.
        EXPECT_EQ(t.zoneLog->Count("exit:ball"), 1) << c.name << ": it left the zone once";
        EXPECT_EQ(coinEnters, 1) << c.name;
        EXPECT_EQ(Physics2D::ActiveWorld()->ContactPairCount(), 0u) << c.name << ": nothing left touching";
    }
}

TEST(TriggerEvents, ChildColliderReportsToItsObjectAndToTheBodysObject) {
    PhysicsScene s;
    GameObject* zone = s.Trigger("zone", {0, 0}, {4, 4});
    GameObject* ball = s.scene->CreateObject("ball");
    ball->AddComponent<Rigidbody2D>()->SetGravityScale(0);
    // The foot has a collider but no body and the ball a body but no collider, so the foot's
    // collider attaches to the body of its parent.
    GameObject* foot = s.scene->CreateObject("foot", ball);
    foot->transform().SetLocalPosition({0, -0.5f});
    foot->AddComponent<CircleCollider2D>()->SetRadius(0.2f);
    auto* ballLog = ball->AddComponent<ContactRecorder>();
    auto* footLog = foot->AddComponent<ContactRecorder>();
    auto* zoneLog = zone->AddComponent<ContactRecorder>();
    s.Steps(1);
    EXPECT_EQ(footLog->events, (std::vector<std::string>{"enter:zone"}));
    EXPECT_EQ(ballLog->events, (std::vector<std::string>{"enter:zone"}));
    // The zone is told of the object that holds the collider, not the one that holds the body.
    EXPECT_EQ(zoneLog->events, (std::vector<std::string>{"enter:foot"}));
    EXPECT_EQ(foot->GetComponent<CircleCollider2D>()->attachedRigidbody(), ball->GetComponent<Rigidbody2D>());
}

TEST(CollisionEvents, LandingReportsTheOtherSideWithNormalsIntoTheReceiverAndImpactSpeed) {
    PhysicsScene s;
    GameObject* ground = s.Ground("ground", 0, 0, 10);
    GameObject* ball = s.Ball("ball", {0, 2});
    auto* groundLog = ground->AddComponent<ContactRecorder>();
    auto* ballLog = ball->AddComponent<ContactRecorder>();
    // The fall of 1.5 units takes about 0.55 s, or 28 steps. The remaining 30 or so are spent at
    // rest, which is where the stays come from.
    s.Steps(60);
    ASSERT_EQ(ballLog->Count("hit:ground"), 1);
    ASSERT_EQ(groundLog->Count("hit:ball"), 1);
    EXPECT_EQ(ballLog->Count("leave:ground"), 0);
    EXPECT_GT(ballLog->stays, 10);

    // A collision is described from the receiver's side: collider and rigidbody belong to the
    // other object, otherCollider and otherRigidbody to the receiver.
    const Collision2D& b = ballLog->lastEnter;
    EXPECT_EQ(b.collider, ground->GetComponent<BoxCollider2D>());
    EXPECT_EQ(b.otherCollider, ball->GetComponent<CircleCollider2D>());
    EXPECT_EQ(b.rigidbody, nullptr) << "the ground is static";
    EXPECT_EQ(b.otherRigidbody, ball->GetComponent<Rigidbody2D>());
    ASSERT_EQ(b.contactCount, 1);
    // The normal points into the receiver, here up into the ball. Relative velocity is the other's
    // minus the receiver's: 0 - (-5.4) = 5.4 for the ball, and -5.4 for the ground.
    EXPECT_NEAR(b.contacts()[0].normal.y, 1.0f, 1e-3f);
    EXPECT_NEAR(b.contacts()[0].point.y, 0.0f, 0.02f);
    // Falling 1.5 units: about sqrt(2 g h) = 5.4 units/s.
    EXPECT_NEAR(b.relativeVelocity.y, 5.4f, 0.4f);

    const Collision2D& g = groundLog->lastEnter;
    EXPECT_EQ(g.gameObject, ball);
    ASSERT_EQ(g.contactCount, 1);
    EXPECT_NEAR(g.contacts()[0].normal.y, -1.0f, 1e-3f);
    EXPECT_NEAR(g.relativeVelocity.y, -5.4f, 0.4f);

    ball->transform().SetPosition({0, 5});
    s.Steps(1);
    EXPECT_EQ(ballLog->Count("leave:ground"), 1);
    EXPECT_EQ(groundLog->Count("leave:ball"), 1);
}

TEST(TriggerEvents, AreaMovedUnderABodyEndsItsOldContactsWithoutTellingTheNewBody) {
    BallInZone t;  // the zone already holds the ball
    GameObject* cart = t.s.Ball("cart", {10, 0});
    cart->GetComponent<Rigidbody2D>()->SetGravityScale(0);
    auto* cartLog = cart->AddComponent<ContactRecorder>();
    t.zone->SetParent(cart);  // the zone's collider now belongs to the cart's body
    t.s.Steps(1);
    // The change of body ends the running contact and begins a new one, although the zone still
    // covers the ball. The cart owns the collider only from the second contact on, so the exit of
    // the first is not its business.
    EXPECT_EQ(t.zoneLog->events, (std::vector<std::string>{"enter:ball", "exit:ball", "enter:ball"}));
    EXPECT_EQ(cartLog->events, (std::vector<std::string>{"enter:ball"})) << "no exit for an enter it never had";
}
