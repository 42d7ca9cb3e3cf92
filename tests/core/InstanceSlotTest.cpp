/*
 * Checks the slot that SingleInstance keeps for a class: the newest claimer takes it, the earlier
 * holder is destroyed, and the slot reads empty once its holder is gone. Hud claims in Awake and
 * releases in OnDestroy, while Music only claims, so both ways of emptying the slot are covered.
 * Destruction is deferred, so the tests run one frame before checking who survived.
 */
#include <gtest/gtest.h>

#include "core/CoreTestSupport.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/InstanceSlot.h"
#include "engine/core/Scene.h"

namespace {

class Hud : public rb::Component, public rb::SingleInstance<Hud> {
public:
    void Awake() override { ClaimInstance(); }
    void OnDestroy() override { ReleaseInstance(); }
};

// Claims without releasing: the slot must still read empty once it is destroyed.
class Music : public rb::Component, public rb::SingleInstance<Music> {
public:
    void Awake() override { ClaimInstance(); }
};

}  // namespace

using rbtest::World;

TEST(InstanceSlot, NewestInstanceWinsAndTheEarlierObjectIsDestroyed) {
    World w;
    EXPECT_EQ(Hud::Instance(), nullptr);
    auto* firstObj = w.scene.CreateObject("hud 1");
    auto* first = firstObj->AddComponent<Hud>();
    EXPECT_EQ(Hud::Instance(), first);
    auto* secondObj = w.scene.CreateObject("hud 2");
    auto* second = secondObj->AddComponent<Hud>();
    EXPECT_EQ(Hud::Instance(), second);
    EXPECT_TRUE(firstObj->IsDestroyed());
    // The object is already marked destroyed but still exists, so a weak reference can be taken
    // now and must read empty after the frame.
    rb::WeakRef<rb::GameObject> firstRef = firstObj;
    w.engine.RunFrames(1);
    EXPECT_FALSE(firstRef);
    EXPECT_EQ(Hud::Instance(), second) << "the loser's OnDestroy must not empty the winner's slot";
    EXPECT_FALSE(secondObj->IsDestroyed());
}

// Both components share one object, so destroying that object, as in the test above, would take
// the winner with it.
TEST(InstanceSlot, TwoInstancesOnOneObjectOnlyTheEarlierComponentGoes) {
    World w;
    auto* go = w.scene.CreateObject("music");
    auto* first = go->AddComponent<Music>();
    rb::WeakRef<Music> firstRef = first;
    auto* second = go->AddComponent<Music>();
    w.engine.RunFrames(1);
    EXPECT_FALSE(firstRef);
    EXPECT_FALSE(go->IsDestroyed());
    EXPECT_EQ(Music::Instance(), second);
}

TEST(InstanceSlot, NewcomerBelowTheEarlierObjectSurvives) {
    World w;
    auto* parentObj = w.scene.CreateObject("canvas");
    auto* first = parentObj->AddComponent<Music>();
    rb::WeakRef<Music> firstRef = first;
    // A child goes when its parent is destroyed, so here too only the earlier component may be
    // removed and "canvas" has to stay.
    auto* childObj = w.scene.CreateObject("panel", parentObj);
    auto* second = childObj->AddComponent<Music>();
    w.engine.RunFrames(1);
    EXPECT_FALSE(firstRef);
    EXPECT_FALSE(parentObj->IsDestroyed());
    EXPECT_EQ(Music::Instance(), second);
}

TEST(InstanceSlot, SlotReadsEmptyOnceTheHolderIsGone) {
    World w;
    auto* go = w.scene.CreateObject("music");
    go->AddComponent<Music>();
    rb::Destroy(go);
    EXPECT_NE(Music::Instance(), nullptr) << "destruction waits for the frame end";
    w.engine.RunFrames(1);
    EXPECT_EQ(Music::Instance(), nullptr);
}

TEST(InstanceSlot, InactiveObjectClaimsOnlyWhenItWakes) {
    World w;
    auto* live = w.scene.CreateObject("hud live")->AddComponent<Hud>();
    auto* sleeping = w.scene.CreateObject("hud sleeping");
    // On an inactive object AddComponent does not run Awake, so the newcomer makes no claim and
    // the live Hud keeps the slot until SetActive(true) wakes it.
    sleeping->SetActive(false);
    auto* later = sleeping->AddComponent<Hud>();
    EXPECT_EQ(Hud::Instance(), live);
    sleeping->SetActive(true);
    EXPECT_EQ(Hud::Instance(), later);
    w.engine.RunFrames(1);
    EXPECT_EQ(Hud::Instance(), later);
}
