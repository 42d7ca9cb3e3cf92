/*
 * Lets a ball fall through a trigger area and checks how an ObjectTrigger relay on that area
 * passes the touch on. Each test builds a TriggerScene, wires the relay's enter, stay and exit
 * events to listeners or to named operations on a separate door object, then calls Fall. The
 * Receiver on the door logs the operations that reach it in order. Wiring must be done before
 * Fall, because the whole pass through the area happens inside that one call.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/level/ObjectTrigger.h"

using namespace rb;
using rb::game::ObjectTrigger;

namespace {

// Stands in for a level object whose operations a trigger area is wired to.
class Receiver final : public Component {
public:
    std::vector<std::string> calls;
    void TriggerEnter(Collider2D* c) { calls.push_back("TriggerEnter:" + c->gameObject()->name); }
    void TriggerExit(Collider2D* c) { calls.push_back("TriggerExit:" + c->gameObject()->name); }
    void Active() { calls.push_back("Active"); }
    static void DeclareOperations(OperationRegistry& r) {
        r.Add<Receiver>("Active", &Receiver::Active);
        // Operations that take the collider are kept in a table for that argument type, apart from
        // the plain ones in r. A wired name can thus lead to either kind, which the data-wired
        // test checks with TriggerEnter and Active.
        ContactOperations<Collider2D*>::Global().Add<Receiver>("TriggerEnter", &Receiver::TriggerEnter);
        ContactOperations<Collider2D*>::Global().Add<Receiver>("TriggerExit", &Receiver::TriggerExit);
    }
};

struct TriggerScene {
    Engine engine{{.deterministic = true}};
    Scene* scene;
    GameObject* area;
    ObjectTrigger* relay;
    GameObject* target;
    Receiver* receiver;
    GameObject* ball;

    TriggerScene() {
        PhysicsSettings::Global().ResetToDefaults();
        scene = &engine.scenes().CreateEmptyActiveScene("Relay");
        area = scene->CreateObject("area");
        auto* box = area->AddComponent<BoxCollider2D>();
        box->SetSize({2, 0.5f});
        box->SetTrigger(true);
        relay = area->AddComponent<ObjectTrigger>();
        target = scene->CreateObject("door");
        receiver = target->AddComponent<Receiver>();
        ball = scene->CreateObject("ball");
        ball->transform().SetPosition({0, 2});
        ball->AddComponent<CircleCollider2D>();
        ball->AddComponent<Rigidbody2D>();
    }
    // Two seconds are enough to drop from y = 2 through the 0.5 high area and out below it, so
    // enter and exit have both been raised on return.
    void Fall() { engine.RunSeconds(2.0); }
};

}  // namespace

TEST(ObjectTrigger, ForwardsEnterStayAndExitWithTheOtherCollider) {
    TriggerScene t;
    std::vector<std::string> seen;
    int stays = 0;
    t.relay->triggerEnter2DEvent.AddListener([&](Collider2D* c) { seen.push_back("enter:" + c->gameObject()->name); });
    t.relay->triggerStay2DEvent.AddListener([&](Collider2D*) { ++stays; });
    t.relay->triggerExit2DEvent.AddListener([&](Collider2D* c) { seen.push_back("exit:" + c->gameObject()->name); });
    t.Fall();
    EXPECT_EQ(seen, (std::vector<std::string>{"enter:ball", "exit:ball"}));
    // The number of stays depends on how many steps the ball spends inside, so only a lower bound
    // is checked.
    EXPECT_GE(stays, 1);
}

TEST(ObjectTrigger, DataWiredCallsReachOperationsWithOrWithoutTheCollider) {
    struct Case {
        const char* name;
        const char* enterOperation;
        const char* exitOperation;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"operations taking the collider", "TriggerEnter", "TriggerExit",
         {"TriggerEnter:ball", "TriggerExit:ball"}},
        {"a plain operation on enter only", "Active", nullptr, {"Active"}},
    };
    // Each case gets a new scene, so the ball starts at the top again and the receiver's log
    // starts empty.
    for (const Case& c : cases) {
        TriggerScene t;
        t.relay->triggerEnter2DEvent.AddCall(t.target, c.enterOperation);
        // A null exit operation means that the exit event stays unwired; the expected list then
        // holds the enter call alone.
        if (c.exitOperation) t.relay->triggerExit2DEvent.AddCall(t.target, c.exitOperation);
        t.Fall();
        EXPECT_EQ(t.receiver->calls, c.expected) << c.name;
    }
}

TEST(ObjectTrigger, CallsToMissingTargetsOrOperationsAreSkippedWithALogLine) {
    TriggerScene t;
    t.relay->triggerEnter2DEvent.AddCall(t.target, "NoSuchOperation");
    // This target does have the operation, but is destroyed before the event is raised, so the
    // wired call outlives its object. The call above has the opposite problem: a living target
    // without the named operation.
    GameObject* gone = t.scene->CreateObject("gone");
    gone->AddComponent<Receiver>();
    t.relay->triggerEnter2DEvent.AddCall(gone, "TriggerEnter");
    Destroy(gone);
    int listened = 0;
    t.relay->triggerEnter2DEvent.AddListener([&](Collider2D*) { ++listened; });
    // Capture can start after the wiring because the unknown name is reported when the event is
    // raised, not when AddCall stores it.
    ScopedLogCapture log;
    t.Fall();
    EXPECT_TRUE(log.Contains("NoSuchOperation"));
    EXPECT_TRUE(t.receiver->calls.empty());
    EXPECT_EQ(listened, 1) << "the rest of the event still runs";
}

TEST(ObjectTrigger, AHandlerThatSwitchesTheAreaOffFiresOnce) {
    TriggerScene t;
    int enters = 0, exits = 0;
    t.relay->triggerEnter2DEvent.AddListener([&](Collider2D*) {
        ++enters;
        // The collider is switched off from inside its own enter event, while the ball is still in
        // the area. That must end the touch with one exit and must not lead to a second enter as
        // the ball falls on.
        t.area->GetComponent<BoxCollider2D>()->SetEnabled(false);  // a checkpoint fires once
    });
    t.relay->triggerExit2DEvent.AddListener([&](Collider2D*) { ++exits; });
    t.Fall();
    EXPECT_EQ(enters, 1);
    EXPECT_EQ(exits, 1);
}
