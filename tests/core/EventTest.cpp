/*
 * Covers the two ways of wiring calls: EventList, which holds callables, and SceneEvent with
 * CallOperation, which reach component methods by object and operation name. The EventList tests
 * record what each listener did and compare the order, above all when listeners change or re-enter
 * the list they are called from. The operation tests use Door as the target and check the state it
 * ends in, or the log when the wiring is bad.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace {

// A target whose operations take a bool, nothing, a string and a float, so that each kind of
// argument passes through the registry.
class Door : public rb::Component {
public:
    // The names given here are the ones used in the wiring; the parameter type of each method
    // decides what its argument is converted to.
    static void DeclareOperations(rb::OperationRegistry& r) {
        r.Add("Active", &Door::Active);
        r.Add("Open", &Door::Open);
        r.Add("SetLabel", &Door::SetLabel);
        r.Add("SetSpeed", &Door::SetSpeed);
    }
    void Active(bool on) { gameObject()->SetActive(on); ++calls; }
    void Open() { open = true; ++calls; }
    void SetLabel(const std::string& s) { label = s; }
    void SetSpeed(float s) { speed = s; }
    bool open = false;
    int calls = 0;
    std::string label;
    float speed = 0;
};

}  // namespace

TEST(EventList, AssignAddRemoveClear) {
    rb::EventList<int> ev;
    std::vector<std::string> got;
    auto a = ev.Add([&](int v) { got.push_back("a" + std::to_string(v)); });
    ev += [&](int v) { got.push_back("b" + std::to_string(v)); };
    // Zero is the id that stands for no listener, so real ids can't be zero.
    EXPECT_EQ(ev.Add(nullptr), 0u) << "an empty callable is not a listener";
    ev.Invoke(1);
    ev.Remove(a);
    ev(2);
    ev = [&](int v) { got.push_back("c" + std::to_string(v)); };  // replaces every listener
    ev.Invoke(3);
    ev.Clear();
    ev.Invoke(4);
    EXPECT_TRUE(ev.Empty());
    EXPECT_EQ(got, (std::vector<std::string>{"a1", "b1", "b2", "c3"}));
}

// An invocation works through the listeners that were there when it began. A removed listener
// therefore still gets its call in the current round, and an added one waits for the next.
TEST(EventList, ChangesDuringInvokeTakeEffectFromTheNextCall) {
    struct Case {
        const char* name;
        // What the first listener does to the list while it is being invoked.
        std::function<void(rb::EventList<>&, rb::EventList<>::Id second, std::vector<std::string>&)> change;
        std::vector<std::string> firstInvoke, secondInvoke;
    };
    const Case cases[] = {
        {"add", [](rb::EventList<>& ev, rb::EventList<>::Id, std::vector<std::string>& got) {
             ev.Add([&got] { got.push_back("added"); });
         }, {"first", "second"}, {"first", "second", "added"}},
        {"remove the next", [](rb::EventList<>& ev, rb::EventList<>::Id second, std::vector<std::string>&) {
             ev.Remove(second);
         }, {"first", "second"}, {"first"}},
        {"clear", [](rb::EventList<>& ev, rb::EventList<>::Id, std::vector<std::string>&) { ev.Clear(); },
         {"first", "second"}, {}},
        {"assign", [](rb::EventList<>& ev, rb::EventList<>::Id, std::vector<std::string>& got) {
             // This replaces the listener that is running at the moment, so its callable has to
             // stay alive until it returns.
             ev = [&got] { got.push_back("only"); };
         }, {"first", "second"}, {"only"}},
    };
    for (const Case& c : cases) {
        rb::EventList<> ev;
        std::vector<std::string> got;
        bool changed = false;
        // Declared ahead of the first listener, which captures it by reference; the real id is
        // filled in before the first Invoke.
        rb::EventList<>::Id second = 0;
        ev.Add([&] {
            got.push_back("first");
            // Without the flag the change would be made again in the second Invoke, and the add
            // case would keep growing.
            if (!changed) { changed = true; c.change(ev, second, got); }
        });
        second = ev.Add([&] { got.push_back("second"); });
        ev.Invoke();
        EXPECT_EQ(got, c.firstInvoke) << c.name;
        got.clear();
        ev.Invoke();
        EXPECT_EQ(got, c.secondInvoke) << c.name;
    }
}

// A copy takes the listeners but not the link to the list. The copied callable still refers to the
// same counter, so a reaches 3: one call from the original and two from the copy, the last after
// the original was cleared.
TEST(EventList, CopiesAreIndependent) {
    rb::EventList<> original;
    int a = 0, b = 0;
    original += [&] { ++a; };
    rb::EventList<> copy = original;
    copy += [&] { ++b; };
    original.Invoke();
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0) << "adding to a copy must not reach the original";
    copy.Invoke();
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 1);
    original.Clear();
    copy.Invoke();
    EXPECT_EQ(a, 3);
    EXPECT_EQ(copy.Count(), 2u);
}

TEST(EventList, ListenerMayInvokeTheListAgain) {
    rb::EventList<int> ev;
    std::vector<int> seen;
    ev += [&](int depth) {
        seen.push_back(depth);
        if (depth < 2) {
            // Depth 0 adds one listener and calls depth 1, which adds another and calls depth 2.
            // That innermost call runs three listeners (2, -1, -1), the middle one then runs its
            // remaining one (-1), and the outer one has none left.
            ev += [&](int) { seen.push_back(-1); };  // grows the list mid-call
            ev.Invoke(depth + 1);
        }
    };
    ev.Invoke(0);
    // Outer call: only the first listener; each nested call sees what was added before it.
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, -1, -1, -1}));
}

TEST(Operations, SceneEventCallsNamedOperationsWithTheirArgument) {
    rb::Engine engine({.deterministic = true});
    rb::Scene& scene = engine.scenes().CreateEmptyActiveScene();
    auto* doorObj = scene.CreateObject("door1");
    auto* door = doorObj->AddComponent<Door>();
    rb::ScopedLogCapture log;

    rb::SceneEvent onPressed;
    // Comes first on purpose: the calls after it must still reach a door that is inactive by then.
    onPressed.calls.push_back({doorObj, "Active", false});
    onPressed.calls.push_back({doorObj, "Open", {}});
    onPressed.calls.push_back({doorObj, "SetLabel", std::string("exit")});
    onPressed.calls.push_back({doorObj, "SetSpeed", 2});  // an int where a float is wanted
    int runtime = 0;
    // Listeners added in code run from the same Invoke as the wired calls.
    onPressed.AddListener([&] { ++runtime; });
    onPressed.Invoke();
    EXPECT_FALSE(doorObj->activeSelf());
    EXPECT_TRUE(door->open);
    EXPECT_EQ(door->label, "exit");
    EXPECT_FLOAT_EQ(door->speed, 2.0f);
    EXPECT_EQ(runtime, 1);

    // Wired by name: the door is inactive now and must still be found.
    EXPECT_TRUE(scene.CallOperation("door1.Active", true));
    EXPECT_TRUE(doorObj->activeSelf());
    EXPECT_TRUE(rb::OperationRegistry::Global().Has(*doorObj, "Open"));
    EXPECT_FALSE(rb::OperationRegistry::Global().Has(*doorObj, "Fly"));
}

TEST(Operations, BadWiringLogsAndReturnsFalse) {
    rb::Engine engine({.deterministic = true});
    rb::Scene& scene = engine.scenes().CreateEmptyActiveScene();
    scene.CreateObject("door1")->AddComponent<Door>();
    scene.CreateObject("plain");
    struct Case {
        const char* wiring;
        const char* logFragment;
    };
    // The name is split first, then the object is looked up, then the operation; the log text
    // tells which of these failed.
    const Case cases[] = {
        {"door1.Fly", "has the operation 'Fly'"},
        {"plain.Open", "No component on 'plain'"},
        {"door2.Open", "No object named 'door2'"},
        {"door1", "must read object.Operation"},
        {"", "must read object.Operation"},
    };
    for (const Case& c : cases) {
        // A new capture for each case, so a message from an earlier one can't satisfy the check.
        rb::ScopedLogCapture log;
        EXPECT_FALSE(scene.CallOperation(c.wiring)) << c.wiring;
        EXPECT_TRUE(log.Contains(c.logFragment)) << c.wiring;
    }
}

TEST(Operations, SceneEventSkipsDestroyedTargets) {
    rb::Engine engine({.deterministic = true});
    rb::Scene& scene = engine.scenes().CreateEmptyActiveScene();
    auto* doorObj = scene.CreateObject("door1");
    auto* door = doorObj->AddComponent<Door>();
    rb::SceneEvent ev;
    ev.calls.push_back({doorObj, "Open", {}});
    rb::Destroy(doorObj);
    ev.Invoke();  // marked for destruction: skipped at once
    // Reading the door is still valid here, as it is only marked until the frame below ends.
    EXPECT_EQ(door->calls, 0);
    engine.RunFrames(1);
    rb::ScopedLogCapture log;
    ev.Invoke();  // gone: the weak target reads empty and the call is skipped quietly
    EXPECT_TRUE(log.Lines().empty());
}
