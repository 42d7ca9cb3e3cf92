/*
 * Drives scene loading, held activation, fallbacks, kept objects and engine shutdown, and checks
 * the results from outside. Recorders write their callbacks to a journal under a tag, and the
 * tests count entries such as "Splash.OnDestroy". A load request takes effect only once a frame
 * runs, so the usual order is request, RunFrames, then a look at the active scene and the counts.
 * Objects marked with DontDestroyOnLoad are expected in the persistent scene, which outlives a
 * switch.
 */
#include <gtest/gtest.h>

#include "core/CoreTestSupport.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

using rbtest::Journal;
using rbtest::Recorder;

namespace {

// Registers "Splash", "Menu" and "Level 1" (build positions 0, 1, 2); each holds one recorder.
struct Game {
    Journal j;  // before the engine: the scenes' OnDestroy calls write to it
    // Names in the order their builders ran; compared with the Awake counts, it tells a scene that
    // was built from one that also woke.
    std::vector<std::string> built;
    rb::Engine engine{{.deterministic = true}};
    Game() {
        for (const char* name : {"Splash", "Menu", "Level 1"}) {
            // The builder runs later, during a frame, and writes to members through this, so a
            // Game has to stay where it was constructed. Copying name is enough because it points
            // at a string literal.
            engine.scenes().Register(name, [this, name](rb::Scene& s) {
                built.emplace_back(name);
                s.CreateObject(std::string(name) + " root")->AddComponent<Recorder>(j, name);
            });
        }
    }
    // Gives "" while there is no active scene, so a test can compare names without a null check.
    std::string Active() const {
        auto* s = const_cast<rb::Engine&>(engine).scenes().activeScene();
        return s ? s->name() : "";
    }
};

}  // namespace

TEST(SceneSwitch, LoadHappensAtTheEndOfTheFrameAndKeepsDontDestroyOnLoadObjects) {
    Game g;
    ASSERT_TRUE(g.engine.scenes().LoadScene("Splash"));
    EXPECT_EQ(g.Active(), "") << "nothing switches before the frame ends";
    g.engine.RunFrames(1);
    ASSERT_EQ(g.Active(), "Splash");
    // This reference is good only until the switch to Menu destroys the scene.
    rb::Scene& splash = *g.engine.scenes().activeScene();

    auto* keeper = splash.CreateObject("GameDataManager");
    auto* keptChild = splash.CreateObject("child", keeper);
    auto* kept = keeper->AddComponent<Recorder>(g.j, "kept");
    rb::DontDestroyOnLoad(keptChild);  // marking a child keeps its whole root
    EXPECT_EQ(keeper->scene(), &g.engine.scenes().persistentScene());
    EXPECT_EQ(keptChild->scene(), &g.engine.scenes().persistentScene());

    std::vector<std::string> loaded;
    // Subscribed after Splash has loaded, so the list should hold Menu alone, and exactly once.
    g.engine.scenes().sceneLoaded += [&](rb::Scene& s) { loaded.push_back(s.name()); };
    g.engine.scenes().LoadScene("Menu");
    // The switch comes at the end of the first frame; the second runs with Menu active.
    g.engine.RunFrames(2);
    EXPECT_EQ(g.Active(), "Menu");
    EXPECT_EQ(loaded, (std::vector<std::string>{"Menu"}));
    EXPECT_EQ(g.j.Count("Splash.OnDestroy"), 1);
    EXPECT_EQ(g.j.Count("kept.OnDestroy"), 0);
    EXPECT_EQ(g.j.Count("Menu.Awake"), 1);
    // The baseline is taken after the switch, so the three further updates can only come from
    // frames in the new scene.
    int updatesBefore = g.j.Count("kept.Update");
    g.engine.RunFrames(3);
    EXPECT_EQ(g.j.Count("kept.Update"), updatesBefore + 3) << "a kept object still updates in the new scene";
    // Finding this recorder shows that the kept object's components moved with it.
    EXPECT_EQ(g.engine.scenes().persistentScene().FindObjectOfType<Recorder>(), kept);
}

TEST(SceneSwitch, HeldActivationWaitsAtNinetyPercent) {
    Game g;
    g.engine.scenes().LoadScene("Splash");
    g.engine.RunFrames(1);
    auto op = g.engine.scenes().LoadSceneAsync("Level 1");
    ASSERT_NE(op, nullptr);
    // Cleared before any frame runs, so the load cannot activate the scene first.
    op->allowSceneActivation = false;
    int completions = 0;
    op->completed += [&] { ++completions; };
    EXPECT_FLOAT_EQ(op->progress, 0.0f);

    // Five frames give a held load ample chance to creep past 0.9, finish or build twice.
    g.engine.RunFrames(5);
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    EXPECT_FALSE(op->isDone);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(g.Active(), "Splash");
    EXPECT_EQ(g.j.Count("Level 1.Awake"), 0) << "a held scene is built but nothing in it wakes";
    EXPECT_EQ(std::count(g.built.begin(), g.built.end(), "Level 1"), 1) << "built once while held";

    // Releasing the hold takes effect on the next frame, which activates the scene already built,
    // wakes it and reports completion.
    op->allowSceneActivation = true;
    g.engine.RunFrames(1);
    EXPECT_TRUE(op->isDone);
    EXPECT_FLOAT_EQ(op->progress, 1.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(g.Active(), "Level 1");
    EXPECT_EQ(g.j.Count("Level 1.Awake"), 1);
    // Further frames must not raise completed again.
    g.engine.RunFrames(2);
    EXPECT_EQ(completions, 1);
}

TEST(SceneSwitch, LoadByBuildPositionAndUnknownScenes) {
    struct Case {
        std::string name;  // empty: load by index
        int index;
        bool accepted;
        std::string expectedActive;
        // Left empty when the load should succeed; the log is then not checked.
        std::string logFragment;
    };
    // Three scenes are registered, so positions 0 to 2 are valid; 3 and -1 test just outside both
    // ends. A refused load must leave no active scene, hence the empty expected names.
    const Case cases[] = {
        {"", 0, true, "Splash", ""},
        {"", 2, true, "Level 1", ""},
        {"", 3, false, "", "build position 3"},
        {"", -1, false, "", "build position -1"},
        {"Level 57", 0, false, "", "'Level 57' is not registered"},
        {"Menu", 0, true, "Menu", ""},
    };
    for (const Case& c : cases) {
        // A new game for each case, so a refused load cannot pass or fail because of a scene left
        // by the case before.
        Game g;
        rb::ScopedLogCapture log;
        bool accepted = c.name.empty() ? g.engine.scenes().LoadScene(c.index) : g.engine.scenes().LoadScene(c.name);
        g.engine.RunFrames(1);
        std::string label = c.name.empty() ? "#" + std::to_string(c.index) : c.name;
        EXPECT_EQ(accepted, c.accepted) << label;
        EXPECT_EQ(g.Active(), c.expectedActive) << label;
        if (!c.logFragment.empty()) {
            EXPECT_TRUE(log.Contains(c.logFragment)) << label;
        }
    }
    Game g;
    rb::ScopedLogCapture log;
    EXPECT_EQ(g.engine.scenes().SceneCountInBuildSettings(), 3);
    EXPECT_EQ(g.engine.scenes().NameAt(1), "Menu");
    EXPECT_EQ(g.engine.scenes().NameAt(7), "");
    // The async form reports refusal with a null operation, where LoadScene returns false.
    EXPECT_EQ(g.engine.scenes().LoadSceneAsync("nowhere"), nullptr);
    EXPECT_TRUE(log.Contains("'nowhere' is not registered"));
}

TEST(SceneSwitch, FallbackBuildsScenesThatWereNotRegistered) {
    Game g;
    g.engine.scenes().SetFallback([&](const std::string& name) -> rb::SceneBuilder {
        // With a start position of 0, rfind matches only at the front: "Level 57" passes, while
        // "Credits" gets an empty builder, which refuses the load.
        if (name.rfind("Level ", 0) != 0) return {};
        // The name is captured by value because the builder runs after this call has returned,
        // when the parameter may be gone.
        return [&, name](rb::Scene& s) { s.CreateObject(name + " ground"); };
    });
    EXPECT_TRUE(g.engine.scenes().LoadScene("Level 57"));
    g.engine.RunFrames(1);
    ASSERT_EQ(g.Active(), "Level 57");
    EXPECT_NE(g.engine.scenes().activeScene()->Find("Level 57 ground"), nullptr);
    // A scene from the fallback has no place in the build list, shown by -1.
    EXPECT_EQ(g.engine.scenes().activeScene()->buildIndex(), -1);
    rb::ScopedLogCapture log;
    EXPECT_FALSE(g.engine.scenes().LoadScene("Credits"));
}

// Marking an object in Awake takes it out of the scene's roots while they are being walked. Both
// roots behind it must still wake, or the walk has stepped over one.
TEST(SceneSwitch, DontDestroyOnLoadInAwakeDoesNotSkipTheNextRoot) {
    Journal j;
    rb::Engine engine({.deterministic = true});
    engine.scenes().Register("Splash", [&](rb::Scene& s) {
        auto* manager = s.CreateObject("manager")->AddComponent<Recorder>(j, "manager");
        // The hook can be set after AddComponent because objects in a scene under construction do
        // not wake until it is activated.
        manager->onAwake = [](Recorder& self) { rb::DontDestroyOnLoad(self.gameObject()); };
        s.CreateObject("next root")->AddComponent<Recorder>(j, "next");
        s.CreateObject("last root")->AddComponent<Recorder>(j, "last");
    });
    engine.scenes().Register("Menu", [](rb::Scene&) {});
    engine.scenes().LoadScene("Splash");
    engine.RunFrames(1);
    EXPECT_EQ(j.Count("next.Awake"), 1);
    EXPECT_EQ(j.Count("last.Awake"), 1);
    engine.RunFrames(1);
    EXPECT_EQ(j.Count("manager.Start"), 1);
    engine.scenes().LoadScene("Menu");
    engine.RunFrames(3);
    EXPECT_EQ(j.Count("manager.OnDestroy"), 0);
    EXPECT_EQ(j.Count("next.OnDestroy"), 1);
    // One frame in Splash after the load plus the three around the switch makes 4 updates.
    EXPECT_GE(j.Count("manager.Update"), 4) << "kept updating across the switch";
}

TEST(SceneSwitch, DontDestroyOnLoadFromABuilderWakesTheObject) {
    Journal j;
    rb::Engine engine({.deterministic = true});
    engine.scenes().Register("Splash", [&](rb::Scene& s) {
        auto* go = s.CreateObject("loading screen");
        go->AddComponent<Recorder>(j, "loader");
        // The object leaves for the persistent scene before Splash is activated, so waking
        // Splash's own roots would not reach it; it must still wake, and only once.
        rb::DontDestroyOnLoad(go);
    });
    engine.scenes().LoadScene("Splash");
    engine.RunFrames(2);
    EXPECT_EQ(j.Count("loader.Awake"), 1);
    EXPECT_EQ(j.Count("loader.Start"), 1);
    EXPECT_GE(j.Count("loader.Update"), 1);
}

TEST(SceneSwitch, ReparentingUnderAKeptObjectMovesTheChildAlong) {
    Game g;
    g.engine.scenes().LoadScene("Splash");
    g.engine.RunFrames(1);
    rb::Scene& splash = *g.engine.scenes().activeScene();
    auto* keeper = splash.CreateObject("audio");
    rb::DontDestroyOnLoad(keeper);
    // Created after the keeper was marked, so only the SetParent below can carry it into the
    // persistent scene.
    auto* late = splash.CreateObject("late source");
    late->AddComponent<Recorder>(g.j, "late");
    late->SetParent(keeper);
    EXPECT_EQ(late->scene(), &g.engine.scenes().persistentScene());
    g.engine.scenes().LoadScene("Menu");
    g.engine.RunFrames(2);
    EXPECT_EQ(g.j.Count("late.OnDestroy"), 0);
    // Both frames count: one before the switch and one after it.
    EXPECT_GE(g.j.Count("late.Update"), 2);
}

TEST(SceneSwitch, KeptOnWakeFromSetActiveLeavesTheSceneFreeToReparent) {
    Journal j;
    rb::Engine engine({.deterministic = true});
    rb::Scene& scene = engine.scenes().CreateEmptyActiveScene();
    auto* manager = scene.CreateObject("manager");
    // Switched off before the recorder is added, so that Awake waits for SetActive(true) and the
    // hook is in place by then.
    manager->SetActive(false);
    auto* rec = manager->AddComponent<Recorder>(j, "manager");
    rec->onAwake = [](Recorder& self) { rb::DontDestroyOnLoad(self.gameObject()); };
    manager->SetActive(true);  // wakes, and the object leaves this scene during the walk
    ASSERT_EQ(manager->scene(), &engine.scenes().persistentScene());

    auto* platform = scene.CreateObject("platform");
    auto* ball = scene.CreateObject("ball");
    ball->SetParent(platform);
    EXPECT_EQ(ball->parent(), platform) << "the scene must not think a walk is still going on";
}

namespace {
// Asks the engine for its scenes while being torn down, as a camera lookup would.
class AsksForScenesWhenDisabled final : public rb::Component {
public:
    // Points at a variable of the test that must outlive the engine; it has to be set before the
    // component is disabled, as OnDisable writes through it.
    int* seen = nullptr;
    void OnDisable() override {
        int n = 0;
        // Relies on the current engine still being reachable while its scenes are torn down.
        rb::Engine::Current()->scenes().ForEachScene([&n](rb::Scene&) { ++n; });
        *seen = n;
    }
};
}  // namespace

TEST(SceneManagerShutdown, ObjectsTornDownWithTheEngineCanStillWalkTheScenes) {
    // Starting from -1 tells "OnDisable never ran" apart from a real count of 0.
    int seenFromActive = -1, seenFromKept = -1;
    {
        // The inner block ends the engine's life, so the counts are read after teardown. A scene
        // being torn down is not counted: the active one goes first and sees 1, then the kept one
        // sees 0.
        rb::Engine engine({.deterministic = true});
        rb::Scene& scene = engine.scenes().CreateEmptyActiveScene("Level");
        scene.CreateObject("a")->AddComponent<AsksForScenesWhenDisabled>()->seen = &seenFromActive;
        rb::GameObject* kept = scene.CreateObject("kept");
        kept->AddComponent<AsksForScenesWhenDisabled>()->seen = &seenFromKept;
        rb::DontDestroyOnLoad(kept);
        engine.RunFrames(1);
    }
    EXPECT_EQ(seenFromActive, 1) << "the kept scene is still there while the active one goes";
    EXPECT_EQ(seenFromKept, 0) << "nothing is left while the kept scene goes";
}
