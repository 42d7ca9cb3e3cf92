/*
 * Pins down when a component wakes, enables, starts and updates as its own flag, its object's flag
 * and its parents' flags change. Recorder components write each callback into a Journal, and the
 * tests compare counts and positions of those lines before and after running frames. Awake and the
 * enable and disable calls follow a change directly, while Start and Update need a frame. Where
 * both appear, the Journal is declared before the World, because scene teardown still writes to
 * it.
 */
#include <gtest/gtest.h>

#include "core/CoreTestSupport.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

using rbtest::Journal;
using rbtest::Recorder;

using rbtest::World;

// Awake depends on the object being active, not on the component being enabled. Start needs both,
// and comes once however often the component is toggled later.
TEST(Activation, AwakeRunsOnceEvenWhileDisabledAndStartWaitsForEnable) {
    Journal j;
    World w;
    auto* go = w.scene.CreateObject("switch");
    // Disabled before it is attached to anything active: construct on an inactive object first.
    go->SetActive(false);
    auto* rec = go->AddComponent<Recorder>(j, "r");
    rec->SetEnabled(false);
    go->SetActive(true);
    EXPECT_EQ(j.lines, (std::vector<std::string>{"r.Awake"}));
    w.engine.RunFrames(2);
    EXPECT_EQ(j.Count("r.Start"), 0);
    EXPECT_EQ(j.Count("r.Update"), 0);

    rec->SetEnabled(true);
    w.engine.RunFrames(1);
    // Switched off and on with no frame in between. The pair isn't merged away: with the first
    // enable this gives two OnEnable lines and one OnDisable.
    rec->SetEnabled(false);
    rec->SetEnabled(true);
    w.engine.RunFrames(1);
    EXPECT_EQ(j.Count("r.Awake"), 1);
    EXPECT_EQ(j.Count("r.Start"), 1);
    EXPECT_EQ(j.Count("r.OnEnable"), 2);
    EXPECT_EQ(j.Count("r.OnDisable"), 1);
    EXPECT_LT(j.IndexOf("r.OnEnable"), j.IndexOf("r.Start"));
    EXPECT_LT(j.IndexOf("r.Start"), j.IndexOf("r.Update"));
}

// A callback is due only when the combined state of component, object and parents really flips, so
// setting a flag to its present value, or changing one while another holds the component off,
// stays silent.
TEST(Activation, EnableAndDisableCallsComeInPairs) {
    struct Step {
        enum { ObjectActive, ComponentEnabled, ParentActive } what;
        bool value;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        int enables, disables;
    };
    using S = Step;
    // The counts include the OnEnable from creation. In the last case that is enable 1, object off
    // gives disable 1, the component toggle is silent under an inactive object, and object on
    // gives enable 2.
    const Case cases[] = {
        {"object off/on", {{S::ObjectActive, false}, {S::ObjectActive, true}}, 2, 1},
        {"repeated off is one change", {{S::ObjectActive, false}, {S::ObjectActive, false}}, 1, 1},
        {"component off/on twice",
         {{S::ComponentEnabled, false}, {S::ComponentEnabled, true}, {S::ComponentEnabled, false}, {S::ComponentEnabled, true}},
         3, 2},
        {"parent off hides child", {{S::ParentActive, false}}, 1, 1},
        {"disabled component under a toggled parent",
         {{S::ComponentEnabled, false}, {S::ParentActive, false}, {S::ParentActive, true}}, 1, 1},
        {"object off, component toggled, object on",
         {{S::ObjectActive, false}, {S::ComponentEnabled, false}, {S::ComponentEnabled, true}, {S::ObjectActive, true}},
         2, 1},
    };
    for (const Case& c : cases) {
        Journal j;
        World w;
        auto* parent = w.scene.CreateObject("parent");
        auto* go = w.scene.CreateObject("child", parent);
        auto* rec = go->AddComponent<Recorder>(j, "r");
        w.engine.RunFrames(1);
        for (const Step& s : c.steps) {
            if (s.what == S::ObjectActive) go->SetActive(s.value);
            if (s.what == S::ComponentEnabled) rec->SetEnabled(s.value);
            if (s.what == S::ParentActive) parent->SetActive(s.value);
            // A frame after each step lets a wrongly repeated Start show up in the count below.
            w.engine.RunFrames(1);
        }
        EXPECT_EQ(j.Count("r.OnEnable"), c.enables) << c.name;
        EXPECT_EQ(j.Count("r.OnDisable"), c.disables) << c.name;
        EXPECT_EQ(j.Count("r.Awake"), 1) << c.name;
        EXPECT_EQ(j.Count("r.Start"), 1) << c.name;
    }
}

// An object is active in the hierarchy only if it and all its ancestors are. The child keeps its
// own flag set while the parent is off, whereas the sleeper has its own flag cleared and stays
// asleep even after the parent wakes.
TEST(Activation, InactiveParentKeepsChildrenAsleepUntilActivated) {
    Journal j;
    World w;
    auto* parent = w.scene.CreateObject("room");
    parent->SetActive(false);
    auto* child = w.scene.CreateObject("boss", parent);
    auto* sleeper = w.scene.CreateObject("own-inactive", parent);
    sleeper->SetActive(false);
    child->AddComponent<Recorder>(j, "boss");
    sleeper->AddComponent<Recorder>(j, "sleeper");
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
    w.engine.RunFrames(2);
    EXPECT_TRUE(j.lines.empty());

    parent->SetActive(true);
    EXPECT_TRUE(child->activeInHierarchy());
    EXPECT_FALSE(sleeper->activeInHierarchy());
    // Awake and OnEnable have already run inside SetActive; no frame has passed yet.
    EXPECT_EQ(j.Count("boss.Awake"), 1);
    EXPECT_EQ(j.Count("boss.OnEnable"), 1);
    w.engine.RunFrames(1);
    EXPECT_EQ(j.Count("boss.Start"), 1);
    EXPECT_EQ(j.Count("boss.Update"), 1);
    EXPECT_EQ(j.Count("sleeper.Awake"), 0);
}

TEST(Activation, ComponentAddedToAnInactiveObjectWakesWhenActivated) {
    Journal j;
    World w;
    auto* go = w.scene.CreateObject("popup");
    go->SetActive(false);
    auto* rec = go->AddComponent<Recorder>(j, "popup");
    w.engine.RunFrames(1);
    EXPECT_TRUE(j.lines.empty());
    EXPECT_FALSE(rec->isActiveAndEnabled());
    go->SetActive(true);
    w.engine.RunFrames(1);
    // The exact list fixes the order of a first frame, with Start ahead of FixedUpdate as well as
    // Update.
    EXPECT_EQ(j.lines, (std::vector<std::string>{"popup.Awake", "popup.OnEnable", "popup.Start", "popup.FixedUpdate",
                                                 "popup.Update", "popup.LateUpdate"}));
}

TEST(Activation, ComponentAddedDuringUpdateStartsNextFrameBeforeItsFirstUpdate) {
    Journal j;
    World w;
    auto* spawner = w.scene.CreateObject("spawner")->AddComponent<Recorder>(j, "spawner");
    spawner->onUpdate = [&](Recorder& self) {
        // Recorder writes its line before it runs the action, so the count is 1 during the first
        // Update and 2 in the next. The spawn therefore happens once.
        if (j.Count("spawner.Update") == 1) self.scene()->CreateObject("spawned")->AddComponent<Recorder>(j, "new");
    };
    w.engine.RunFrames(1);
    EXPECT_EQ(j.Count("new.Awake"), 1);
    EXPECT_EQ(j.Count("new.Start"), 0);
    EXPECT_EQ(j.Count("new.Update"), 0) << "no Update in the frame it was added";
    w.engine.RunFrames(1);
    EXPECT_EQ(j.Count("new.Start"), 1);
    EXPECT_LT(j.IndexOf("new.Start"), j.IndexOf("new.Update"));
}

// Moving an object counts as an activity change: OnDisable comes inside SetParent, without a
// frame. Detaching it again gives the second OnEnable, the first being from creation.
TEST(Activation, ReparentingUnderAnInactiveParentDisables) {
    Journal j;
    World w;
    auto* hidden = w.scene.CreateObject("hidden");
    hidden->SetActive(false);
    auto* go = w.scene.CreateObject("pickup");
    go->AddComponent<Recorder>(j, "p");
    w.engine.RunFrames(1);
    go->SetParent(hidden);
    EXPECT_FALSE(go->activeInHierarchy());
    EXPECT_EQ(j.Count("p.OnDisable"), 1);
    go->SetParent(nullptr);
    EXPECT_TRUE(go->activeInHierarchy());
    EXPECT_EQ(j.Count("p.OnEnable"), 2);
}

TEST(Activation, ReparentingIntoOwnDescendantIsRefused) {
    World w;
    rb::ScopedLogCapture log;
    auto* a = w.scene.CreateObject("a");
    auto* b = w.scene.CreateObject("b", a);
    // Accepting this would make each object the other's parent, and a walk up the parents would
    // never end. Both links must stay as they were.
    a->SetParent(b);
    EXPECT_EQ(a->parent(), nullptr);
    EXPECT_EQ(b->parent(), a);
    EXPECT_TRUE(log.Contains("descendant"));
}

TEST(Activation, ReparentingDuringActivationIsAppliedAfterTheWalk) {
    Journal j;
    World w;
    auto* holder = w.scene.CreateObject("holder");
    holder->SetActive(false);
    auto* target = w.scene.CreateObject("target");
    auto* mover = w.scene.CreateObject("mover", holder)->AddComponent<Recorder>(j, "m");
    // Runs while the holder's children are being activated. Taking the mover out of that child
    // list at once could make the walk skip the sibling after it, so the move has to wait.
    mover->onEnable = [target](Recorder& self) { self.gameObject()->SetParent(target); };
    auto* later = w.scene.CreateObject("later", holder)->AddComponent<Recorder>(j, "l");
    holder->SetActive(true);
    // The postponed move is applied before SetActive returns, so callers see the new parent
    // without running a frame.
    EXPECT_EQ(mover->gameObject()->parent(), target);
    EXPECT_EQ(j.Count("l.Awake"), 1) << "the walk still reached the next sibling";
    EXPECT_EQ(later->gameObject()->parent(), holder);
}
