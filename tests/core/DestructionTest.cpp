/*
 * Follows objects and components from a destruction request to the moment they are freed. Destroy
 * only marks, and the end of the frame runs OnDestroy and frees the memory; DestroyImmediate does
 * so at once unless a walk or an Awake is in progress, when it waits too. The tests make requests
 * from various callbacks, run frames, then check the Journal for callback counts and WeakRefs for
 * lifetime. Raw pointers to a destroyed object may be used only until the frame that frees it
 * ends. Each Journal outlives its World, as teardown still writes lines.
 */
#include <gtest/gtest.h>

#include "core/CoreTestSupport.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

using rbtest::Host;
using rbtest::Journal;
using rbtest::Recorder;

using rbtest::World;

TEST(Destruction, WeakRefsReadEmptyOnlyOnceTheFrameEnds) {
    Journal j;
    World w;
    auto* go = w.scene.CreateObject("coin");
    auto* rec = go->AddComponent<Recorder>(j, "coin");
    rb::WeakRef<rb::GameObject> objRef = go;
    rb::WeakRef<Recorder> compRef = rec;
    bool aliveInsideFrame = false;
    // Samples the weak reference in the Render phase, while the frame that asked for the
    // destruction is still running.
    w.engine.AddHook(rb::FramePhase::Render, [&] { aliveInsideFrame = static_cast<bool>(objRef); });
    rec->onUpdate = [](Recorder& self) { rb::Destroy(self.gameObject()); };

    w.engine.RunFrames(1);
    EXPECT_TRUE(aliveInsideFrame) << "destruction is deferred to the end of the frame";
    EXPECT_FALSE(objRef);
    EXPECT_FALSE(compRef);
    // Get agrees with the bool test: it returns null rather than a stale pointer.
    EXPECT_EQ(compRef.Get(), nullptr);
    EXPECT_EQ(j.Count("coin.OnDisable"), 1);
    EXPECT_EQ(j.Count("coin.OnDestroy"), 1);
    EXPECT_LT(j.IndexOf("coin.OnDisable"), j.IndexOf("coin.OnDestroy"));
    EXPECT_EQ(w.scene.ObjectCount(), 0u);
}

// Marking and freeing are separate steps. Scene lookups skip a marked object straight away, though
// its memory stays valid until the frame ends, which is why IsDestroyed can still be called on it.
TEST(Destruction, MarkedObjectsAreHiddenFromLookupsAtOnce) {
    World w;
    auto* go = w.scene.CreateObject("gate");
    go->AddComponent<Host>();
    rb::Destroy(go);
    EXPECT_TRUE(go->IsDestroyed());
    EXPECT_EQ(w.scene.Find("gate"), nullptr);
    EXPECT_EQ(w.scene.FindObjectOfType<Host>(), nullptr);
    w.engine.RunFrames(1);
    // The pointer is dangling by now, so the check goes by name.
    EXPECT_EQ(w.scene.Find("gate", true), nullptr);
}

TEST(Destruction, DestroyingAParentTakesItsChildren) {
    Journal j;
    World w;
    auto* parent = w.scene.CreateObject("parent");
    auto* child = w.scene.CreateObject("child", parent);
    auto* grandchild = w.scene.CreateObject("grandchild", child);
    auto* sibling = w.scene.CreateObject("sibling");
    parent->AddComponent<Recorder>(j, "p");
    child->AddComponent<Recorder>(j, "c");
    grandchild->AddComponent<Recorder>(j, "g");
    sibling->AddComponent<Recorder>(j, "s");
    // Weak references are needed because the raw pointers to the three doomed objects can't be
    // touched after the frame below.
    rb::WeakRef<rb::GameObject> childRef = child, grandRef = grandchild, siblingRef = sibling;

    rb::Destroy(parent);
    EXPECT_TRUE(grandchild->IsDestroyed()) << "the whole subtree is marked at once";
    w.engine.RunFrames(1);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(grandRef);
    EXPECT_TRUE(siblingRef);
    // Exactly one call each: a child must not be torn down once with its parent and again by
    // itself.
    for (const char* label : {"p", "c", "g"}) EXPECT_EQ(j.Count(std::string(label) + ".OnDestroy"), 1) << label;
    EXPECT_EQ(j.Count("s.OnDestroy"), 0);
    EXPECT_EQ(w.scene.ObjectCount(), 1u);
}

TEST(Destruction, DestroyingInsideCallbacksIsSafe) {
    struct Case {
        const char* name;
        // Installs the callbacks on the two recorders before the first frame runs.
        std::function<void(Recorder& victim, Recorder& killer)> arm;
    };
    // Each case destroys from a different callback; the victim must be gone after the frame
    // and nothing may touch freed memory on the way (the sanitizer build checks that).
    const Case cases[] = {
        {"self in Update", [](Recorder& v, Recorder&) { v.onUpdate = [](Recorder& s) { rb::Destroy(s.gameObject()); }; }},
        {"other in Update", [](Recorder& v, Recorder& k) {
             // The killer updates in the second frame too, when the victim is already freed. The
             // weak reference reads empty then, where a raw pointer would be stale.
             k.onUpdate = [ref = rb::WeakRef<Recorder>(&v)](Recorder&) {
                 if (Recorder* r = ref.Get()) rb::Destroy(r->gameObject());
             };
         }},
        {"twice in one frame", [](Recorder& v, Recorder& k) {
             k.onUpdate = [ref = rb::WeakRef<Recorder>(&v)](Recorder&) {
                 Recorder* r = ref.Get();
                 if (!r) return;
                 // Two requests for the object and one for a component that is already doomed with
                 // it must still give a single OnDestroy.
                 rb::Destroy(r->gameObject());
                 rb::Destroy(r->gameObject());
                 rb::Destroy(r);
             };
         }},
        {"in Start", [](Recorder& v, Recorder&) { v.onStart = [](Recorder& s) { rb::Destroy(s.gameObject()); }; }},
        {"immediate in Update", [](Recorder& v, Recorder&) {
             // The object asks to be freed while its own Update is on the stack, so the engine has
             // to put this off until the call has returned.
             v.onUpdate = [](Recorder& s) { s.scene()->DestroyImmediate(s.gameObject()); };
         }},
        {"immediate in Start", [](Recorder& v, Recorder& k) {
             k.onStart = [&v](Recorder& s) { s.scene()->DestroyImmediate(v.gameObject()); };  // Start runs once
         }},
        {"chained from OnDestroy", [](Recorder& v, Recorder& k) {
             // The killer dies at the end of the first frame, and its OnDestroy raises a new
             // request while teardown is under way. The second frame leaves room for that request
             // to be served.
             k.onUpdate = [](Recorder& s) { rb::Destroy(s.gameObject()); };
             k.onDestroy = [&v](Recorder&) { rb::Destroy(v.gameObject()); };  // the victim lives until then
         }},
    };
    for (const Case& c : cases) {
        Journal j;
        World w;
        rb::ScopedLogCapture log;
        auto* killerObj = w.scene.CreateObject("killer");
        auto* victimObj = w.scene.CreateObject("victim");
        auto* killer = killerObj->AddComponent<Recorder>(j, "k");
        auto* victim = victimObj->AddComponent<Recorder>(j, "v");
        rb::WeakRef<rb::GameObject> victimRef = victimObj;
        // Has to come before any frame, or the cases that act in Start would miss their only call.
        c.arm(*victim, *killer);
        w.engine.RunFrames(2);
        EXPECT_FALSE(victimRef) << c.name;
        EXPECT_EQ(j.Count("v.OnDestroy"), 1) << c.name;
    }
}

// No frame is run here: with no callback in progress, OnDestroy has run and the memory is gone
// when DestroyImmediate returns.
TEST(Destruction, ImmediateDestructionOutsideAWalkRunsAtOnce) {
    Journal j;
    World w;
    auto* go = w.scene.CreateObject("crate");
    go->AddComponent<Recorder>(j, "crate");
    rb::WeakRef<rb::GameObject> ref = go;
    w.scene.DestroyImmediate(go);
    EXPECT_FALSE(ref);
    EXPECT_EQ(j.Count("crate.OnDestroy"), 1);
}

TEST(Destruction, ImmediateDestructionInAwakeWaitsForTheFrameEnd) {
    Journal j;
    World w;
    rb::ScopedLogCapture log;
    auto* go = w.scene.CreateObject("short-lived");
    // Awake runs inside AddComponent; freeing the object there would leave AddComponent
    // returning freed memory.
    class SelfDestruct : public rb::Component {
    public:
        void Awake() override { scene()->DestroyImmediate(gameObject()); }
    };
    auto* comp = go->AddComponent<SelfDestruct>();
    rb::WeakRef<SelfDestruct> ref = comp;
    // Awake has already asked for destruction by this point, yet the component that AddComponent
    // returned is still alive.
    EXPECT_TRUE(ref);
    EXPECT_TRUE(log.Contains("deferred"));
    w.engine.RunFrames(1);
    EXPECT_FALSE(ref);
}

TEST(Destruction, DestroyingAComponentKeepsItsObject) {
    Journal j;
    World w;
    auto* go = w.scene.CreateObject("lever");
    auto* rec = go->AddComponent<Recorder>(j, "r");
    auto* host = go->AddComponent<Host>();
    // Only the component is marked. Unlike a marked object, which scene lookups hide at once, it
    // can still be found through its object until the frame ends.
    rb::Destroy(rec);
    EXPECT_EQ(go->GetComponent<Recorder>(), rec) << "still there until the frame ends";
    w.engine.RunFrames(1);
    EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(go->GetComponent<Host>(), host);
    EXPECT_EQ(j.Count("r.Update"), 1) << "updated in its last frame, then never again";
    w.engine.RunFrames(2);
    EXPECT_EQ(j.Count("r.Update"), 1);
}

// The child joins a tree that is already marked, so it shares the parent's fate: its component
// gets no Awake, and the same frame end frees both.
TEST(Destruction, ChildCreatedUnderADoomedParentNeverWakes) {
    Journal j;
    World w;
    auto* parent = w.scene.CreateObject("parent");
    rb::Destroy(parent);
    auto* child = w.scene.CreateObject("late child", parent);
    // Adding a component would normally run Awake right here; under a doomed parent it doesn't.
    child->AddComponent<Recorder>(j, "late");
    w.engine.RunFrames(1);
    EXPECT_EQ(j.Count("late.Awake"), 0);
    EXPECT_EQ(j.Count("late.Update"), 0);
    EXPECT_EQ(w.scene.ObjectCount(), 0u);
}

TEST(Destruction, OnDestroyMayCreateAndDestroyMore) {
    Journal j;
    World w;
    auto* a = w.scene.CreateObject("a");
    auto* rec = a->AddComponent<Recorder>(j, "a");
    rb::GameObject* spawned = nullptr;
    // Runs during the end-of-frame teardown, so the coin is created, woken and marked while that
    // is going on. One frame must be enough for both objects, which means teardown has to repeat
    // until no requests are left.
    rec->onDestroy = [&](Recorder& self) {
        // A dying enemy drops a coin, and the coin is then picked up at once.
        spawned = self.scene()->CreateObject("coin");
        spawned->AddComponent<Recorder>(j, "coin");
        rb::Destroy(spawned);
    };
    rb::Destroy(a);
    w.engine.RunFrames(1);
    // Compared with null only; the coin has been freed and must not be dereferenced.
    ASSERT_NE(spawned, nullptr);
    EXPECT_EQ(j.Count("coin.Awake"), 1);
    EXPECT_EQ(j.Count("coin.OnDestroy"), 1);
    EXPECT_EQ(w.scene.ObjectCount(), 0u);
}

TEST(Destruction, SceneEndRunsOnDestroyForEverything) {
    Journal j;
    {
        World w;
        auto* root = w.scene.CreateObject("root");
        root->AddComponent<Recorder>(j, "root");
        auto* inactive = w.scene.CreateObject("sleeper", root);
        inactive->SetActive(false);
        inactive->AddComponent<Recorder>(j, "sleeper");
        w.engine.RunFrames(1);
    }
    EXPECT_EQ(j.Count("root.OnDestroy"), 1);
    EXPECT_EQ(j.Count("sleeper.OnDestroy"), 0) << "never woke, so it never gets OnDestroy";
}

// The parent's OnDestroy asks for two objects: a child that is already part of the dying tree, and
// an unrelated one. Both requests are put off, the child still gets a single OnDestroy, and both
// objects are gone within the same frame.
TEST(Destruction, ImmediateDestructionInsideOnDestroyWaitsForTheNextRound) {
    Journal j;
    World w;
    rb::ScopedLogCapture log;
    auto* parent = w.scene.CreateObject("parent");
    auto* child = w.scene.CreateObject("child", parent);
    auto* other = w.scene.CreateObject("other");
    child->AddComponent<Recorder>(j, "child");
    other->AddComponent<Recorder>(j, "other");
    auto* rec = parent->AddComponent<Recorder>(j, "parent");
    // The child is being torn down around this call; freeing it here would pull it from under
    // the walk.
    rec->onDestroy = [child, other](Recorder& self) {
        self.scene()->DestroyImmediate(child);
        self.scene()->DestroyImmediate(other);
    };
    rb::WeakRef<rb::GameObject> otherRef = other;
    rb::Destroy(parent);
    w.engine.RunFrames(1);
    EXPECT_FALSE(otherRef);
    EXPECT_EQ(j.Count("child.OnDestroy"), 1);
    EXPECT_EQ(j.Count("other.OnDestroy"), 1);
    EXPECT_EQ(w.scene.ObjectCount(), 0u);
}

// DontDestroyOnLoad moves an object to the persistent scene, so here the teardown of one scene
// raises a request in another. The end of the frame has to serve both scenes, whichever it handles
// first.
TEST(Destruction, KeptObjectDestroyedFromTheActiveSceneIsGoneByTheFrameEnd) {
    Journal j;
    World w;
    auto* kept = w.scene.CreateObject("kept");
    kept->AddComponent<Recorder>(j, "kept");
    rb::DontDestroyOnLoad(kept);
    auto* enemy = w.scene.CreateObject("enemy")->AddComponent<Recorder>(j, "enemy");
    enemy->onDestroy = [kept](Recorder&) { rb::Destroy(kept); };
    rb::WeakRef<rb::GameObject> keptRef = kept;
    rb::Destroy(enemy->gameObject());
    w.engine.RunFrames(1);
    EXPECT_FALSE(keptRef);
}

TEST(Destruction, DestroyedThenKeptObjectLeavesBothScenesSound) {
    Journal j;
    World w;
    auto* survivor = w.scene.CreateObject("survivor");
    survivor->AddComponent<Recorder>(j, "survivor");
    // Puts a neighbour in the persistent scene, so damage to that scene's lists would show in the
    // survivor's count.
    rb::DontDestroyOnLoad(survivor);
    auto* go = w.scene.CreateObject("moved");
    go->AddComponent<Recorder>(j, "moved");  // queued to start in this scene
    rb::Destroy(go);
    rb::DontDestroyOnLoad(go);  // moves its lists to the persistent scene after the request
    auto* neighbour = w.scene.CreateObject("neighbour");
    neighbour->AddComponent<Recorder>(j, "neighbour");
    w.engine.RunFrames(3);  // a stale entry in either scene's lists would be touched here
    // One call only: the request made in the first scene must neither be lost in the move nor
    // served by both scenes.
    EXPECT_EQ(j.Count("moved.OnDestroy"), 1);
    EXPECT_EQ(j.Count("moved.Update"), 1) << "its last frame, then never again";
    // Three frames give three updates, so the bystanders in both scenes were neither dropped nor
    // run twice.
    EXPECT_EQ(j.Count("survivor.Update"), 3);
    EXPECT_EQ(j.Count("neighbour.Update"), 3);
}

// Being marked belongs to the child itself and not to its place in the tree. Detaching it, before
// or during the teardown, doesn't save it.
TEST(Destruction, ChildDetachedWhileItsParentDiesIsStillFreed) {
    struct Case {
        const char* name;
        bool detachInOnDestroy;  // otherwise right after Destroy, in the same frame
    };
    const Case cases[] = {{"detached in OnDestroy", true}, {"detached after Destroy", false}};
    for (const Case& c : cases) {
        Journal j;
        World w;
        auto* enemy = w.scene.CreateObject("enemy");
        auto* sparks = w.scene.CreateObject("sparks", enemy);
        sparks->AddComponent<Recorder>(j, "sparks");
        auto* rec = enemy->AddComponent<Recorder>(j, "enemy");
        // Here the child leaves its parent while the parent is being torn down, so a walk over the
        // children can't rely on the list staying the same.
        if (c.detachInOnDestroy) rec->onDestroy = [sparks](Recorder&) { sparks->SetParent(nullptr); };
        rb::WeakRef<rb::GameObject> sparksRef = sparks;
        rb::Destroy(enemy);
        // Here the mark is already set on the whole subtree, and the child reaches the frame end
        // as a root of its own.
        if (!c.detachInOnDestroy) sparks->SetParent(nullptr);
        w.engine.RunFrames(1);
        EXPECT_FALSE(sparksRef) << c.name << ": it was part of a destroyed tree";
        EXPECT_EQ(j.Count("sparks.OnDestroy"), 1) << c.name;
        EXPECT_EQ(w.scene.ObjectCount(), 0u) << c.name;
    }
}
