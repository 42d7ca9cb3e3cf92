/*
 * Tests two ways to reach a single shared object. Singleton builds its object on first access and
 * keeps it; SingletonScriptableObject creates nothing and instead finds a registered asset of its
 * own type, then caches it. The asset tests register through Loaded, whose scope decides how long
 * an asset exists.
 */
#include <gtest/gtest.h>

#include <memory>

#include "game/services/Singleton.h"
#include "game/services/SingletonScriptableObject.h"

namespace {

// Counts constructions across the whole process. The test expects zero at its start, so nothing
// may ask for Singleton<Counter> before it.
struct Counter {
    static inline int constructed = 0;
    Counter() { ++constructed; }
    int value = 0;
};

class Catalogue : public rb::game::SingletonScriptableObject<Catalogue> {
public:
    explicit Catalogue(std::string n) { name = std::move(n); }
};

// Another asset type: must never be returned for Catalogue.
class OtherAsset : public rb::game::SingletonScriptableObject<OtherAsset> {};

// Deregisters whatever a test registered, whatever the test's outcome.
struct Loaded {
    std::unique_ptr<rb::DataAsset> asset;
    explicit Loaded(std::unique_ptr<rb::DataAsset> a) : asset(std::move(a)) { rb::Assets::Register(asset.get()); }
};

}  // namespace

TEST(Singleton, CreatedOnFirstAccessAndSharedAfter) {
    EXPECT_EQ(Counter::constructed, 0);
    Counter& first = rb::game::Singleton<Counter>::Instance();
    EXPECT_EQ(Counter::constructed, 1);
    first.value = 7;
    EXPECT_EQ(rb::game::Singleton<Counter>::Instance().value, 7);
    EXPECT_EQ(&rb::game::Singleton<Counter>::Instance(), &first);
    EXPECT_EQ(Counter::constructed, 1);
}

TEST(SingletonScriptableObject, NothingLoadedReturnsNothing) {
    EXPECT_EQ(Catalogue::Instance(), nullptr);
    Loaded other(std::make_unique<OtherAsset>());
    EXPECT_EQ(Catalogue::Instance(), nullptr) << "an asset of another type does not count";
    EXPECT_NE(OtherAsset::Instance(), nullptr);
}

TEST(SingletonScriptableObject, FindsTheFirstLoadedAndKeepsIt) {
    Loaded skins(std::make_unique<Catalogue>("skins"));
    Loaded spare(std::make_unique<Catalogue>("spare"));
    ASSERT_NE(Catalogue::Instance(), nullptr);
    EXPECT_EQ(Catalogue::Instance()->name, "skins");
    EXPECT_EQ(rb::Assets::FindAll<Catalogue>().size(), 2u);
}

TEST(SingletonScriptableObject, SearchesAgainOnceTheCachedAssetIsGone) {
    // Held by pointer so that it can be destroyed in mid-test while the second asset stays
    // registered.
    auto first = std::make_unique<Loaded>(std::make_unique<Catalogue>("first"));
    Loaded second(std::make_unique<Catalogue>("second"));
    ASSERT_EQ(Catalogue::Instance()->name, "first");
    // Destroys the asset that Instance has cached. The next call must notice this and search
    // again, not return the old pointer.
    first.reset();
    ASSERT_NE(Catalogue::Instance(), nullptr);
    EXPECT_EQ(Catalogue::Instance()->name, "second");
}

TEST(SingletonScriptableObject, CachedInstanceSurvivesRegistryChanges) {
    Loaded a(std::make_unique<Catalogue>("a"));
    Catalogue* cached = Catalogue::Instance();
    ASSERT_NE(cached, nullptr);
    // Removes the asset from the registry without destroying it, which separates "not registered"
    // from "gone": only the latter ends the cache.
    rb::Assets::Unregister(cached);
    EXPECT_EQ(Catalogue::Instance(), cached) << "the cache holds while the asset exists";
    rb::Assets::Register(cached);
    rb::Assets::Register(cached);
    EXPECT_EQ(rb::Assets::FindAll<Catalogue>().size(), 1u) << "registering twice keeps one entry";
}
