/*
 * Exercises the player's saved record: counters, level results, stars, skins and entitlement
 * flags. A test typically changes something through the manager and then calls Stored(), which
 * reads the shared store back through a new GameDataManager, so a change that was not saved at
 * once shows up as a failure. Stored() also points the fixture's manager at that new reader, so
 * later calls in the same test work on the reloaded record. The fixture's fake clock and network
 * override keep dates and online checks under control.
 */
#include "game/data/GameDataManager.h"

#include <gtest/gtest.h>

#include "GameDataFixture.h"
#include "engine/core/Log.h"
#include "engine/platform/Device.h"
#include "game/data/DataKeys.h"

namespace rb::game::test {
namespace {

using DataManager = GameDataFixture;

// The store starts empty, so loading builds the record from the fixture's start data: level 1, 3
// lives and the skin "classic". Reading it back at once proves it was written during the load and
// not on a later save.
TEST_F(DataManager, FirstRunSavesTheStartValuesBeforeLoadReturns) {
    ScopedLogCapture log;
    manager->LoadUserData();
    EXPECT_TRUE(log.Contains("first-run record starts"));
    UserData saved = Stored();
    EXPECT_EQ(saved.currency.at("level"), 1);
    EXPECT_EQ(saved.currency.at("life"), 3);
    EXPECT_EQ(saved.currency.count("coin"), 0u);  // made on first use only
    EXPECT_EQ(saved.currentSkin, "classic");
    EXPECT_EQ(saved.unlockSkin, std::vector<std::string>{"classic"});
    EXPECT_EQ(saved.squidLevel, 1);
    // One list of levels per star count, from 0 to 3.
    EXPECT_EQ(saved.stars.size(), 4u);
    EXPECT_EQ(saved.lastSpinTime, DateTime::MinValue());
    EXPECT_EQ(saved.dailyData.dayIndex, 1);
    EXPECT_EQ(saved.dailyData.lastRewardTime.ToIsoString(), "2025-12-31T00:00:00.0000000Z") << "in UTC, as claims are";
    // No trailing Z here: unlike the reward time above, this value is not marked as UTC.
    EXPECT_EQ(saved.createTime.ToIsoString(), "2026-01-01T00:00:00.0000000");
}

// Reading is not free of side effects: asking for a missing counter or flag adds it to the record
// and saves it.
TEST_F(DataManager, AMissingCounterIsCreatedWithZeroAndSaved) {
    manager->LoadUserData();
    EXPECT_EQ(manager->GetCurrentCoin(), 0);
    EXPECT_EQ(Stored().currency.at("coin"), 0);
    manager->ResetAdValue(keys::ShopAdKey(ShopId::coin));
    EXPECT_EQ(Stored().currency.at("shop_coin"), 0);
    EXPECT_FALSE(manager->IsSubscription());
    EXPECT_EQ(Stored().trigger.count("subscription"), 1u);
}

// The saved key is "shop_" plus the name of the id, so renaming an id would cut players off from
// their stored counts. ViewAd also takes keys outside the shop, such as "offer".
TEST_F(DataManager, AdCounterKeysFollowTheShopIdNames) {
    EXPECT_EQ(keys::ShopAdKey(ShopId::life), "shop_life");
    EXPECT_EQ(keys::ShopAdKey(ShopId::special_offer), "shop_special_offer");
    manager->LoadUserData();
    manager->ViewAd("offer");
    manager->ViewAd("offer");
    manager->ViewAd(keys::ShopAdKey(ShopId::life));
    EXPECT_EQ(manager->GetAdValue("offer"), 2);
    EXPECT_EQ(Stored().currency.at("shop_life"), 1);
}

// The win flag tells whether the first run of a level was won and does not change afterwards.
// Losses raise the count only while it is false: level 4 goes 1, 2, stays at 2 on the win, then 3.
// Level 6 was won at first try and stays at 1.
TEST_F(DataManager, PlayedListCountsRunsUntilTheFirstWin) {
    manager->LoadUserData();
    struct Step {
        GameResult result;
        int level;
        bool win;
        int count;
    } steps[] = {
        {GameResult::Lose, 4, false, 1}, {GameResult::Lose, 4, false, 2}, {GameResult::Win, 4, false, 2},
        {GameResult::Lose, 4, false, 3},  // the entry's first run was a loss, so losses still count
        {GameResult::Win, 6, true, 1},   {GameResult::Lose, 6, true, 1},  {GameResult::Lose, 6, true, 1},
    };
    // The steps build on each other in one record, so their order matters.
    for (const Step& s : steps) {
        manager->GameResult(s.result, s.level, 10, 2);
        auto info = manager->GetCurrentLevelInfo(s.level);
        ASSERT_TRUE(info);
        EXPECT_EQ(info->win, s.win) << "level " << s.level;
        EXPECT_EQ(info->countGame, s.count) << "level " << s.level;
    }
    EXPECT_FALSE(manager->GetCurrentLevelInfo(5));
    UserData saved = Stored();
    // Seven runs leave two entries, one per level, while LastLevelData keeps just the latest run.
    ASSERT_EQ(saved.levelPlayedInfoList.size(), 2u);
    ASSERT_TRUE(saved.LastLevelData);
    EXPECT_EQ(saved.LastLevelData->result, GameResult::Lose);
    EXPECT_EQ(saved.LastLevelData->level, 6);
    EXPECT_EQ(saved.LastLevelData->coins, 10);
    EXPECT_EQ(saved.LastLevelData->stars, 2);
}

// UpdateLastLevel moves the frontier only when the won level equals it. From 1 the first win leads
// to 2; the second win on level 1 is then behind the frontier and changes nothing.
TEST_F(DataManager, OnlyTheFrontierLevelAdvancesAndTheResultIsConsumed) {
    manager->LoadUserData();
    manager->GameResult(GameResult::Win, 1, 0, 0);
    manager->UpdateLastLevel();
    EXPECT_EQ(manager->GetCurrentLevel(), 2);
    // The result is cleared once used, so a repeated call cannot advance twice on one win.
    EXPECT_FALSE(manager->GetLastLevelData());
    manager->GameResult(GameResult::Win, 1, 0, 0);  // a replay of an older level
    manager->UpdateLastLevel();
    EXPECT_EQ(manager->GetCurrentLevel(), 2);
    ScopedLogCapture log;
    manager->UpdateLastLevel();  // nothing to consume: no change, no crash
    EXPECT_EQ(manager->GetCurrentLevel(), 2);
    EXPECT_TRUE(log.Contains("no level result"));
    EXPECT_EQ(Stored().currency.at("level"), 2);
}

// A level sits in the list of its best count only. Level 5 moves from the 2-star list to the
// 3-star list, which leaves the former empty, and a result of 0 is not stored.
TEST_F(DataManager, StarsKeepTheBestCountOnce) {
    manager->LoadUserData();
    manager->SetLevelStars(5, 2);
    manager->SetLevelStars(5, 3);
    manager->SetLevelStars(5, 2);  // lower: ignored
    manager->SetLevelStars(7, 1);
    manager->SetLevelStars(8, 0);  // no better than none
    EXPECT_EQ(manager->GetLevelStar(5), 3);
    EXPECT_EQ(manager->GetLevelStar(8), 0);
    EXPECT_EQ(manager->GetLevelStar(99), 0);
    // 3 stars from level 5 and 1 from level 7.
    EXPECT_EQ(manager->GetTotalStars(), 4);
    manager->UseStar(3);
    // Spending goes to a counter of its own and leaves the levels' stars alone: 4 earned - 3 spent
    // = 1.
    EXPECT_EQ(manager->GetCurrentStars(), 1);
    UserData saved = Stored();
    EXPECT_EQ(saved.stars.at(3), std::vector<int32_t>{5});
    EXPECT_TRUE(saved.stars.at(2).empty());
    EXPECT_TRUE(saved.stars.at(0).empty());
    EXPECT_EQ(saved.currency.at("star_spent"), 3);
}

// A count of 7 is stored as 3, and level 0 is refused. The negative spend must be ignored, since
// subtracting -5 would raise the balance from 3 to 8.
TEST_F(DataManager, StarCountsOutsideTheRangeAreClampedNotStoredUnderNewKeys) {
    manager->LoadUserData();
    ScopedLogCapture log;
    manager->SetLevelStars(3, 7);
    manager->SetLevelStars(0, 2);
    manager->UseStar(-5);
    EXPECT_EQ(manager->GetLevelStar(3), 3);
    EXPECT_EQ(manager->GetLevelStar(0), 0);
    EXPECT_EQ(Stored().stars.size(), 4u);
    EXPECT_EQ(manager->GetCurrentStars(), 3);
}

// LostLife returns whether play may go on. It takes a life only when more than one is left; at 1
// it returns false and the 1 stays. With infinite lives it returns true and takes nothing.
TEST_F(DataManager, DyingNeverTakesTheLastLife) {
    manager->LoadUserData();
    struct Case {
        int lives;
        bool infinite;
        bool expected;
        int after;
    } cases[] = {{3, false, true, 2}, {2, false, true, 1}, {1, false, false, 1}, {1, true, true, 1}, {5, true, true, 5}};
    for (const Case& c : cases) {
        // AddLife ignores negative amounts, so a row cannot ask for fewer lives than the previous
        // one left. Here the differences are 0, 0, 0, 0 and 4.
        manager->AddLife(c.lives - manager->GetCurrentLife());
        // The flag is saved and stays set, so the infinite rows must come last.
        if (c.infinite) manager->SetInfinityLife();
        EXPECT_EQ(manager->LostLife(), c.expected) << c.lives << (c.infinite ? " infinite" : "");
        EXPECT_EQ(manager->GetCurrentLife(), c.after) << c.lives;
        EXPECT_EQ(Stored().currency.at("life"), c.after);
    }
}

TEST_F(DataManager, AddLifeIgnoresNegativeAmounts) {
    manager->LoadUserData();
    manager->AddLife(-2);
    EXPECT_EQ(manager->GetCurrentLife(), 3);
    manager->AddLife(4);
    EXPECT_EQ(manager->GetCurrentLife(), 7);
}

// Both ends are clamped: 300 - 500 stops at 0, and 2,000,000,000 added twice stops at the 32-bit
// maximum.
TEST_F(DataManager, CoinsNeverGoBelowZeroNorWrapAround) {
    manager->LoadUserData();
    manager->UpdateCoin(300);
    manager->UpdateCoin(-500);
    EXPECT_EQ(manager->GetCurrentCoin(), 0);
    EXPECT_EQ(Stored().currency.at("coin"), 0);
    manager->UpdateCoin(2'000'000'000);
    manager->UpdateCoin(2'000'000'000);
    EXPECT_EQ(manager->GetCurrentCoin(), std::numeric_limits<int32_t>::max());
}

// The cap works upwards only: 14 becomes 10, while level 0 is kept and gives 1 x (0 + 1) / 100 =
// 0.01.
TEST_F(DataManager, SquidLevelIsCappedAtTenAndItsDifficultyIsSinglePrecision) {
    manager->LoadUserData();
    manager->SetSquidGameLevel(14);
    EXPECT_EQ(Stored().squidLevel, 10);
    struct Case {
        int level;
        float base;
    } cases[] = {{1, 1.0f}, {3, 1.0f}, {7, 2.5f}, {10, 1.3f}, {0, 1.0f}};
    for (const Case& c : cases) {
        manager->SetSquidGameLevel(c.level);
        manager->squidDifficulty = c.base;
        // The comparison is exact, so this must use floats throughout, in the manager's order of
        // operations. Level 7 with base 2.5 gives 2.5 x 1.7 / 100 = 0.0425.
        const float expected = c.base * (static_cast<float>(c.level) / 10.0f + 1.0f) / 100.0f;
        ScopedLogCapture log;
        EXPECT_EQ(manager->GetSquidLevelDifficulty(), expected) << c.level;
        EXPECT_TRUE(log.Contains("remote squid difficulty: "));
        EXPECT_TRUE(log.Contains("squid game level difficulty: "));
    }
    manager->SetSquidGameLevel(1);
    manager->squidDifficulty = 1.0f;
    EXPECT_EQ(manager->GetSquidLevelDifficulty(), 0.011f);  // 1 x (0.1 + 1) / 100, in float
}

// An ad may show when the frontier has reached the minimum level, the count divides evenly by the
// per-level setting and ads are not bought off. With a setting of 2, count 1 leaves a remainder
// and is refused, while count 2 passes.
TEST_F(DataManager, InterstitialGate) {
    manager->LoadUserData();
    struct Case {
        int frontier, minLevel, perLevel, count;
        bool blocked, expected;
    } cases[] = {
        {1, 2, 1, 0, false, false},  {2, 2, 1, 0, false, true},  {2, 2, 1, 5, false, true},
        {5, 2, 2, 1, false, false},  {5, 2, 2, 2, false, true},
        {5, 2, 0, 3, false, true},   // a served 0 divides by 1
        {5, 2, -4, 3, false, true},  // so does a negative one
        {5, 2, 1, 0, true, false},   // ads removed (stays set: keep last)
    };
    for (const Case& c : cases) {
        // The frontier can be raised but not lowered, so the rows must be in rising order. It is
        // raised by winning the current level, as in play.
        while (manager->GetCurrentLevel() < c.frontier) {
            manager->GameResult(GameResult::Win, manager->GetCurrentLevel(), 0, 0);
            manager->UpdateLastLevel();
        }
        if (c.blocked) manager->PurchaseBlockAd();
        manager->minLevelShowInterstitial = c.minLevel;
        manager->showInterstitialPerLevel = c.perLevel;
        EXPECT_EQ(manager->CanShowInterstitialAd(c.count), c.expected)
            << "frontier " << c.frontier << " per " << c.perLevel << " count " << c.count;
    }
}

// The interstitial check divides by this value, so a served 0 must not reach it as a divisor.
TEST_F(DataManager, PerLevelDivisorIsNeverBelowOne) {
    EXPECT_EQ(GameDataManager::PerLevelDivisor(0), 1);
    EXPECT_EQ(GameDataManager::PerLevelDivisor(-10), 1);
    EXPECT_EQ(GameDataManager::PerLevelDivisor(1), 1);
    EXPECT_EQ(GameDataManager::PerLevelDivisor(10), 10);
}

TEST_F(DataManager, OfflineAdvancesAreLimited) {
    manager->LoadUserData();
    // Wins whatever level is current, so a call always moves the frontier by one.
    auto advance = [&] {
        manager->GameResult(GameResult::Win, manager->GetCurrentLevel(), 0, 0);
        manager->UpdateLastLevel();
    };
    SetOnline(false);
    for (int i = 1; i <= 11; ++i) {
        advance();
        // Ten offline advances are allowed; the eleventh goes over the limit.
        EXPECT_EQ(manager->CanPlayWithoutInternet(), i <= 10) << "after " << i << " offline advances";
    }
    // One check while online resets the count.
    SetOnline(true);
    // This call is more than a query: made online, it sets the count back to 0, which is why play
    // is allowed again after the network goes.
    EXPECT_TRUE(manager->CanPlayWithoutInternet());
    SetOnline(false);
    EXPECT_TRUE(manager->CanPlayWithoutInternet());
    EXPECT_EQ(manager->countLevelNoInternet(), 0);
    // Uses up the allowance again, so that the reset by an online advance is tested from a blocked
    // state.
    for (int i = 0; i < 11; ++i) advance();
    EXPECT_FALSE(manager->CanPlayWithoutInternet());
    // So does one advance while online.
    SetOnline(true);
    advance();
    SetOnline(false);
    EXPECT_TRUE(manager->CanPlayWithoutInternet());
    // With a limit of 0 a single offline advance is already one too many.
    manager->checkInternetPerLevel = 0;
    advance();
    EXPECT_FALSE(manager->CanPlayWithoutInternet());
}

TEST_F(DataManager, SkinsLentWornAndUnlocked) {
    manager->LoadUserData();
    EXPECT_EQ(manager->GetCurrentSkin(), "classic");
    // A lent skin covers the worn one until SetSkin chooses another, which also clears the loan.
    manager->SetTrySkin("ninja");
    EXPECT_EQ(manager->GetCurrentSkin(), "ninja");
    EXPECT_EQ(manager->GetSkinInGame(), "ninja");
    EXPECT_EQ(Stored().trySkin, "ninja");
    // Wearing does not grant ownership: "lime" is worn here, yet IsSkinUnlock denies it below.
    manager->SetSkin("lime");
    EXPECT_EQ(manager->GetCurrentSkin(), "lime");
    EXPECT_TRUE(Stored().trySkin.empty());
    manager->UnlockSkin("gold");
    manager->SetSkin("classic");
    manager->UnlockSkin("gold");  // owned already: not doubled, but worn
    EXPECT_EQ(manager->GetCurrentSkin(), "gold");
    EXPECT_EQ(Stored().unlockSkin, (std::vector<std::string>{"classic", "gold"}));
    EXPECT_TRUE(manager->IsSkinUnlock("gold"));
    EXPECT_FALSE(manager->IsSkinUnlock("lime"));
    // These calls only raise the purchase counters, kept apart for coins and stars; no skin is
    // named or granted.
    manager->BuySkinByCoin();
    manager->BuySkinByCoin();
    manager->BuySkinByStar();
    EXPECT_EQ(manager->GetCountSkinBuyByCoin(), 2);
    EXPECT_EQ(Stored().currency.at("count_skin_star"), 1);
}

TEST_F(DataManager, RemoteConfigGrantsTheDefaultSkinAndDropsTheOldBase) {
    manager->LoadUserData();
    // UnlockSkin also wears the skin, so "Base" is both owned and worn when the config arrives.
    // Dropping it must leave the player in a skin still owned, here "lime".
    manager->UnlockSkin("Base");
    manager->defaultSkin = "lime";
    manager->RemoteConfigLoaded();
    UserData saved = Stored();
    EXPECT_EQ(saved.unlockSkin, (std::vector<std::string>{"classic", "lime"}));
    EXPECT_EQ(saved.currentSkin, "lime");
}

TEST_F(DataManager, AnEmptyOrUnknownDefaultSkinIsNotWorn) {
    manager->LoadUserData();
    ScopedLogCapture log;
    // The two names fail for different reasons and log different lines. Stored() swaps the manager
    // between rounds, so the second name is set on the new instance, which must also still own
    // just "classic".
    for (const char* name : {"", "no_such_skin"}) {
        manager->defaultSkin = name;
        manager->RemoteConfigLoaded();
        EXPECT_EQ(manager->GetCurrentSkin(), "classic") << name;
        EXPECT_EQ(Stored().unlockSkin, std::vector<std::string>{"classic"}) << name;
    }
    EXPECT_TRUE(log.Contains("named no default skin"));
    EXPECT_TRUE(log.Contains("not in the skin catalogue"));
}

TEST_F(DataManager, EntitlementFlagsAreSaved) {
    manager->LoadUserData();
    EXPECT_FALSE(manager->IsPurchaseBlockAd());
    manager->PurchaseBlockAd();
    manager->SetInSubscription(true);
    manager->SetInfinityLife();
    UserData saved = Stored();
    EXPECT_TRUE(saved.trigger.at("purchase_block_ad"));
    EXPECT_TRUE(saved.trigger.at("subscription"));
    EXPECT_TRUE(saved.trigger.at("infinityLife"));
    // Unlike the other two flags here, a subscription can be switched off again.
    manager->SetInSubscription(false);
    EXPECT_FALSE(manager->IsSubscription());
}

// Instance() switches as soon as the second manager is added, but the older object is removed only
// when a frame runs. Until then both exist under the same name.
TEST_F(DataManager, TheNewestInstanceWinsAndTheOlderObjectGoes) {
    GameDataManager* first = manager;
    GameObject* firstObject = first->gameObject();
    EXPECT_EQ(GameDataManager::Instance(), first);
    GameDataManager* second = MakeManager(store);
    EXPECT_EQ(GameDataManager::Instance(), second);
    engine.RunFrames(1);
    EXPECT_EQ(engine.scenes().activeScene()->Find("GameData"), second->gameObject());
    // Only the address is compared; the first object must not be used after the frame.
    EXPECT_NE(engine.scenes().activeScene()->Find("GameData"), firstObject);
    EXPECT_EQ(GameDataManager::Instance(), second);
}

TEST_F(DataManager, StartAsksForThreeHundredFramesPerSecond) {
    engine.RunFrames(1);
    EXPECT_EQ(platform::Device::targetFrameRate(), 300);
}

// A getter called too early loads the record itself and logs that it had to, so the caller gets
// the start level 1 and not an empty value.
TEST_F(DataManager, ReadingBeforeLoadingLoadsFirst) {
    ScopedLogCapture log;
    EXPECT_EQ(manager->GetCurrentLevel(), 1);
    EXPECT_TRUE(log.Contains("before LoadUserData"));
}

}  // namespace
}  // namespace rb::game::test
