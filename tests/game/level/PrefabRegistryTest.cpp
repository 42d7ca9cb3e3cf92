/*
 * Checks how a prefab registry answers lookups and which registrations it turns away. The first
 * test fills a registry of its own with one class and one alias, looks names up in it, then tries
 * entries that must be refused because of what is already there. The second asks the shared
 * registry from PrefabRegistry::Game() for four classes by name and registers nothing itself.
 */
#include "game/prefabs/PrefabRegistry.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/prefabs/MarkerPrefabs.h"

using namespace rb;
using namespace rb::game;

namespace {

// Stands in where Register needs a factory that is not empty; the tests here never call it.
GameObject* Nothing(Scene&, const MapObject&, LoadContext&) { return nullptr; }

}  // namespace

TEST(PrefabRegistry, FindsClassesAndAliasesAndRefusesClashes) {
    ScopedLogCapture log;
    PrefabRegistry r;
    ASSERT_TRUE(r.Register("Coin", {{"value", PropertyKind::Int, true}}, &Nothing));
    EXPECT_TRUE(r.AddAlias("GoldCoin", "Coin"));

    struct Case {
        const char* asked;
        const char* found;  // null: unknown
    };
    // Lookup is exact: "coin" differs only in case and "Coins" only by a letter at the end, and
    // both must stay unknown.
    const Case cases[] = {{"Coin", "Coin"}, {"GoldCoin", "Coin"}, {"coin", nullptr}, {"", nullptr}, {"Coins", nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked);
        const PrefabInfo* info = r.Find(c.asked);
        if (!c.found) {
            EXPECT_EQ(info, nullptr);
            EXPECT_EQ(r.Canonical(c.asked), "");
        } else {
            ASSERT_NE(info, nullptr);
            EXPECT_EQ(info->className, c.found);
            ASSERT_NE(info->FindProperty("value"), nullptr);
            EXPECT_TRUE(info->FindProperty("value")->required);
        }
    }

    EXPECT_FALSE(r.Register("Coin", {}, &Nothing));        // taken
    EXPECT_FALSE(r.Register("GoldCoin", {}, &Nothing));    // taken by an alias
    EXPECT_FALSE(r.Register("Star", {}, PrefabFactory{}));  // no factory
    EXPECT_FALSE(r.AddAlias("Old", "Missing"));             // alias to nothing
    EXPECT_FALSE(r.AddAlias("Coin", "Coin"));               // alias over a class
    // A refused Register must leave no entry behind, not even one without a factory.
    EXPECT_EQ(r.Find("Star"), nullptr);
    EXPECT_TRUE(log.Contains("registered twice"));
}

TEST(PrefabRegistry, TheGameRegistryHoldsTodaysPrefabs) {
    for (const char* cls : {kStartLevelClass, kMarkerClass, "Terrain", "Background"})
        EXPECT_NE(PrefabRegistry::Game().Find(cls), nullptr) << cls;
}
