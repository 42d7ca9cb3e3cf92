/*
 * Drops a ball onto a pad in a deterministic engine and checks what an ObjectCollision relay on
 * the pad raises. LandingScene builds the world, then each test wires the relay's events, runs
 * simulated time and reads the outcome. Bouncer records what reaches it by operation name, in call
 * order, while listeners count stays and exits. Wiring has to come before the engine runs, since
 * the ball lands within the first simulated second.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/level/ObjectCollision.h"

using namespace rb;
using rb::game::ObjectCollision;

namespace {

class Bouncer final : public Component {
public:
    std::vector<std::string> calls;
    Vector2 normal;
    void OnObjectCollision(const Collision2D& c) {
        calls.push_back("hit:" + c.gameObject->name);
        if (c.contactCount > 0) normal = c.contacts()[0].normal;
    }
    void Impact() { calls.push_back("Impact"); }
    static void DeclareOperations(OperationRegistry& r) {
        r.Add<Bouncer>("Impact", &Bouncer::Impact);
        // OnObjectCollision needs the contact as its argument, so it goes into a table kept per
        // argument type, while Impact takes nothing and goes into the plain registry. AddCall
        // names both in the same way.
        ContactOperations<const Collision2D&>::Global().Add<Bouncer>("OnObjectCollision", &Bouncer::OnObjectCollision);
    }
};

struct LandingScene {
    Engine engine{{.deterministic = true}};
    Scene* scene;
    GameObject* pad;
    ObjectCollision* relay;
    Bouncer* bouncer;
    GameObject* ball;

    LandingScene() {
        // These settings are shared by the whole process, so they go back to defaults before the
        // scene is built; values left by an earlier test could change the fall.
        PhysicsSettings::Global().ResetToDefaults();
        scene = &engine.scenes().CreateEmptyActiveScene("Relay");
        pad = scene->CreateObject("pad");
        pad->AddComponent<BoxCollider2D>()->SetSize({4, 1});
        relay = pad->AddComponent<ObjectCollision>();
        bouncer = pad->AddComponent<Bouncer>();
        ball = scene->CreateObject("ball");
        ball->transform().SetPosition({0, 2});
        ball->AddComponent<CircleCollider2D>();
        ball->AddComponent<Rigidbody2D>();
    }
};

}  // namespace

TEST(ObjectCollision, ForwardsTheContactToWiredOperationsAndListeners) {
    LandingScene t;
    t.relay->collisionEnter2DEvent.AddCall(t.pad, "OnObjectCollision");
    t.relay->collisionEnter2DEvent.AddCall(t.pad, "Impact");
    int stays = 0, exits = 0;
    t.relay->collisionStay2DEvent.AddListener([&](const Collision2D&) { ++stays; });
    t.relay->collisionExit2DEvent.AddListener([&](const Collision2D& c) {
        ++exits;
        EXPECT_EQ(c.gameObject, t.ball);
        EXPECT_EQ(c.contactCount, 0) << "an exit carries no points";
    });
    t.engine.RunSeconds(1.0);
    EXPECT_EQ(t.bouncer->calls, (std::vector<std::string>{"hit:ball", "Impact"}));
    EXPECT_NEAR(t.bouncer->normal.y, -1.0f, 1e-3f) << "the normal points into the pad, the receiver";
    EXPECT_GT(stays, 10);
    EXPECT_EQ(exits, 0);
    // Lifts the ball off the pad by hand, without a bounce. The three frames give physics time to
    // notice the lost contact and raise the one exit.
    t.ball->transform().SetPosition({0, 6});
    t.engine.RunFrames(3);
    EXPECT_EQ(exits, 1);
}

TEST(ObjectCollision, UnsetEventsAndTriggerContactsRaiseNothing) {
    LandingScene t;
    t.pad->GetComponent<BoxCollider2D>()->SetTrigger(true);  // a trigger touch is not a contact
    int calls = 0;
    t.relay->collisionEnter2DEvent.AddListener([&](const Collision2D&) { ++calls; });
    t.engine.RunSeconds(1.0);
    EXPECT_EQ(calls, 0);
    // The ball starts at y = 2, so a height below 0 proves it did reach the pad; without this
    // check, zero calls could also mean that it never arrived.
    EXPECT_LT(t.ball->transform().Position().y, 0.0f) << "fell through the trigger";
}
