/*
 * Checks the catalogues from three sides: the shipped content, small objects filled in memory, and
 * a temporary folder of broken files. CatalogueStore::LoadFrom turns a folder into a store, and
 * what it refuses goes both to errors() and to the log. The in-memory tests fill SkinData and
 * ShopData fields directly, so they pin down the lookups without reading a file. The last test
 * shows that a fault costs the entry, field or record it sits in, while sound skins still load.
 */
#include "game/data/CatalogueStore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "engine/core/Log.h"
#include "game/data/DataKeys.h"
#include "tests/platform/TempFolder.h"

namespace rb::game {
namespace {

TEST(Catalogues, ShippedContentLoadsCleanly) {
    ScopedLogCapture log;
    auto store = CatalogueStore::LoadFrom(std::string(RB_CONTENT_DIR) + "/catalogues", false);
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(store->errors().empty()) << store->errors().front();
    const SkinData& skins = store->skins();
    EXPECT_GE(skins.skinList.size(), 24u);
    ASSERT_NE(skins.skeleton, nullptr);
    EXPECT_EQ(skins.GetAllSkinName().size(), skins.skinList.size());  // each entry drawn once, no extras
    // GetSkinIndex counts in the skeleton's order, so the first skin of the list must also be the
    // first one drawn there.
    EXPECT_EQ(skins.GetSkinIndex(skins.skinList.front().skinName), 0);
    EXPECT_TRUE(skins.Find(store->startData().currentSkin));
    EXPECT_GE(store->startData().level, 1);
    EXPECT_GE(store->startData().life, 1);
    EXPECT_FALSE(skins.GetAllPremiumSkin().empty());
    EXPECT_FALSE(skins.GetSkinNameCanBuyDirectly().empty());
    for (LocationType where : {LocationType::Coin, LocationType::Star, LocationType::SpecialOffer})
        EXPECT_FALSE(skins.GetSkinByLocation(where).empty()) << ToString(where);
    // Every reward skin exists, and every level skin sits on a playable level.
    for (const auto& item : store->shop().GetAllShopItem()) {
        // A reward without a skin leaves the name empty, and only a named skin can be looked up.
        if (!item.reward.skinName.empty()) {
            EXPECT_TRUE(skins.Find(item.reward.skinName)) << item.reward.skinName;
        }
    }
    for (const auto& s : skins.skinList) {
        // unlockValue is a level number for Level skins only. One above maxLevel would belong to a
        // level the player cannot reach.
        if (s.unlockType == UnlockType::Level) {
            EXPECT_LE(s.unlockValue, store->gameData().maxLevel) << s.skinName;
        }
    }
    EXPECT_EQ(store->dailyGift().data.size(), 7u);
    EXPECT_FALSE(store->luckySpin().spinData.empty());
    EXPECT_FALSE(store->luckyBonus().spinData.empty());
}

TEST(Catalogues, TheSharedInstancesAreRegisteredAssets) {
    SkinData* skins = SkinData::Instance();
    ASSERT_NE(skins, nullptr);
    // Addresses are compared, not contents: the instance, the default store and the asset registry
    // must share one object, or they could drift apart.
    EXPECT_EQ(skins, &CatalogueStore::Default().skins());
    EXPECT_EQ(Assets::FindFirst<SkinData>(), skins);
    ASSERT_NE(ShopData::Instance(), nullptr);
    EXPECT_TRUE(ShopData::Instance()->GetItemById(ShopId::coin));
}

TEST(SkinCatalogue, SkinNamesComeFromTheSkeletonOnceWithoutDefault) {
    SkinData skins;
    // The index counts in the filtered list, not in this one: "default" is dropped and the second
    // "a" merged, so "b" is 1 and not 3. A dropped or unknown name gives -1.
    skins.skeletonSkins = {"default", "a", "a", "b"};
    EXPECT_EQ(skins.GetAllSkinName(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(skins.GetSkinIndex("b"), 1);
    EXPECT_EQ(skins.GetSkinIndex("default"), -1);
    EXPECT_EQ(skins.GetSkinIndex("zzz"), -1);
}

TEST(SkinCatalogue, QueriesByBoardAndPremium) {
    SkinData skins;
    // The two Rescue skins are the ones bought directly, the Coin and Star skins are the normal
    // ones, and the Premium skin is in neither group. Results keep the order of this list.
    skins.skinList = {{"p", UnlockType::Premium, 0, LocationType::Premium},
                      {"c", UnlockType::Coin, 0, LocationType::Coin},
                      {"r1", UnlockType::Level, 3, LocationType::Rescue},
                      {"s", UnlockType::Star, 0, LocationType::Star},
                      {"r2", UnlockType::Level, 5, LocationType::Rescue}};
    EXPECT_TRUE(skins.IsSkinPremium("p"));
    EXPECT_FALSE(skins.IsSkinPremium("c"));
    EXPECT_FALSE(skins.IsSkinPremium("nope"));
    EXPECT_EQ(skins.GetSkinNameCanBuyDirectly(), (std::vector<std::string>{"r1", "r2"}));
    auto normal = skins.GetNormalSkin();
    // Stops the test here on a wrong size, since the next lines index into the result.
    ASSERT_EQ(normal.size(), 2u);
    EXPECT_EQ(normal[0].skinName, "c");
    EXPECT_EQ(normal[1].skinName, "s");
    EXPECT_EQ(skins.GetAllPremiumSkin().size(), 1u);
}

TEST(SkinCatalogue, RandomSkinPricesRiseWithEachPurchase) {
    SkinData skins;
    skins.baseCoinValue = 500;
    skins.increaseCoinValue = 250;
    skins.baseStarValue = 10;
    skins.increaseStarValue = 5;
    EXPECT_EQ(skins.NextCoinSkinPrice(0), 500);
    // Base plus purchases times increase: 500 + 3 x 250 = 1250. The star price works alike: 10 + 2
    // x 5 = 20.
    EXPECT_EQ(skins.NextCoinSkinPrice(3), 1250);
    EXPECT_EQ(skins.NextStarSkinPrice(2), 20);
    skins.increaseCoinValue = 2'000'000'000;
    // 500 + 5 x 2,000,000,000 is far beyond 32 bits, so the price must stop at the largest value
    // and not wrap to a negative one.
    EXPECT_EQ(skins.NextCoinSkinPrice(5), std::numeric_limits<int32_t>::max());
}

TEST(ShopCatalogue, LookupByIdGivesTheFirstEntryOrNone) {
    ShopData shop;
    shop.shopItemsAndroid = {{ShopId::coin, PurchaseType::Ad, 2, {100, 0, ""}},
                             {ShopId::life, PurchaseType::Ad, 3, {0, 5, ""}},
                             {ShopId::coin, PurchaseType::Ad, 9, {999, 0, ""}}};
    // GetAllId keeps the repeated id, while GetItemById stops at the first match: adValue 2, not
    // 9.
    EXPECT_EQ(shop.GetAllId(), (std::vector<ShopId>{ShopId::coin, ShopId::life, ShopId::coin}));
    ASSERT_TRUE(shop.GetItemById(ShopId::coin));
    EXPECT_EQ(shop.GetItemById(ShopId::coin)->adValue, 2);
    EXPECT_FALSE(shop.GetItemById(ShopId::subscription));
}

TEST(Catalogues, BrokenFilesAreNamedAndTheRestStillLoads) {
    test::TempFolder dir;
    // The temporary stream closes at the end of the statement, so the text is on disk before
    // LoadFrom reads it.
    auto write = [&](const char* name, const char* text) { std::ofstream(dir.File(name)) << text; };
    // Only the first "a" is sound. The others fail as a repeat, an unknown unlock type and a Level
    // skin without its level.
    write("skins.json", R"({"skeleton": "ball.json", "baseCoinValue": 1, "increaseCoinValue": 1, "baseStarValue": 1, "increaseStarValue": -3,
        "skinList": [{"skinName": "a", "unlockType": "Coin", "location": "Coin"},
                     {"skinName": "a", "unlockType": "Coin", "location": "Coin"},
                     {"skinName": "b", "unlockType": "Sometimes", "location": "Coin"},
                     {"skinName": "c", "unlockType": "Level", "location": "Rescue"}]})");
    // Both shop entries are faulty, one by its id and one by an adValue of 0, so the shop must end
    // up empty.
    write("shop.json", R"({"shopItemsAndroid": [{"id": "gems", "purchaseType": "Ad", "adValue": 1, "reward": {}},
        {"id": "coin", "purchaseType": "Ad", "adValue": 0, "reward": {"coinValue": 5}}]})");
    write("daily_gift.json", "{not json");
    write("lucky_spin.json", R"({"spinData": [{"itemData": {"coinValue": 1}}]})");
    write("start_data.json", R"({"level": 0, "life": 3, "currentSkin": "a"})");
    // lucky_bonus_ingame.json and game_data.json are missing.
    ScopedLogCapture log;
    auto store = CatalogueStore::LoadFrom(dir.path(), false);
    const char* expected[] = {
        "skins.json: 'increaseStarValue' must be a whole number >= 0",
        "skins.json: the skeleton 'ball.json' could not be loaded",
        "skins.json: skinList[1]: the skin 'a' is listed twice",
        "skins.json: skinList[2]: 'unlockType' has the unknown value \"Sometimes\"",
        "skins.json: skinList[3]: a Level skin needs the level number",
        "shop.json: shopItemsAndroid[0]: 'id' has the unknown value \"gems\"",
        "shop.json: shopItemsAndroid[1]: 'adValue' must be a whole number >= 1",
        "daily_gift.json: not a JSON object",
        "lucky_spin.json: spinData: exactly one slot must be the first reward, found 0",
        "start_data.json: 'level' must be a whole number >= 1",
        "lucky_bonus_ingame.json: cannot open the file",
        "game_data.json: cannot open the file",
    };
    // Messages are searched as substrings, so text around the expected part does not matter.
    for (const char* e : expected) {
        bool found = false;
        for (const auto& got : store->errors()) found = found || got.find(e) != std::string::npos;
        EXPECT_TRUE(found) << "missing error: " << e;
        EXPECT_TRUE(log.Contains(e)) << e;
    }
    // With the loop above, the equal count rules out errors beyond the expected ones.
    EXPECT_EQ(store->errors().size(), std::size(expected));
    ASSERT_EQ(store->skins().skinList.size(), 1u);
    EXPECT_EQ(store->skins().skinList[0].skinName, "a");
    EXPECT_TRUE(store->shop().shopItemsAndroid.empty());
    // The file names skin "a", yet its bad level discards the whole record, not just that field.
    EXPECT_EQ(store->startData().currentSkin, StartData{}.currentSkin);  // defaults kept
    EXPECT_EQ(store->gameData().maxLevel, 1);
}

}  // namespace
}  // namespace rb::game
