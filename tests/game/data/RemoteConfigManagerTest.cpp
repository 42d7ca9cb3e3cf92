/*
 * Checks how fetched remote settings are copied into the game data manager's fields. A fake
 * service stands in for the network: a test fills its values and calls OnFetchComplete, which
 * passes to the RemoteConfigManager given at Init, and that manager reads the keys back one by one
 * through the typed getters. InitRemoteConfig must therefore come after SetService and before any
 * fetch is completed. The tests cover key order, absent keys, unusable divisors, repeated fetches
 * and a fetch that arrives before there is a data manager.
 */
#include "game/data/RemoteConfigManager.h"

#include <gtest/gtest.h>

#include <map>
#include <variant>

#include "GameDataFixture.h"
#include "engine/core/Log.h"

namespace rb::game::test {
namespace {

// Serves a fixed set of values and remembers the order in which keys were read.
class FakeRemoteConfigService final : public IRemoteConfigService {
public:
    using Value = std::variant<int32_t, float, bool, std::string>;
    // The alternative chosen for a key has to match the getter that reads it. Texts are wrapped in
    // std::string in the tests because a bare literal is a pointer, which could convert to bool.
    std::map<std::string, Value> values;
    std::vector<std::string> reads;
    // Not owned, and null until Init has run, so completing a fetch earlier would dereference
    // null.
    RemoteConfigManager* manager = nullptr;

    void Init(RemoteConfigManager& m) override { manager = &m; }
    void OnFetchComplete() override { manager->OnFetchComplete(); }
    int32_t GetIntValue(const std::string& key) override { return Get<int32_t>(key); }
    bool GetBoolValue(const std::string& key) override { return Get<bool>(key); }
    std::string GetStringValue(const std::string& key) override { return Get<std::string>(key); }
    float GetFloatValue(const std::string& key) override { return Get<float>(key); }

private:
    template <class T>
    T Get(const std::string& key) {
        // The key is noted before the lookup, so reads also lists keys that have no value.
        reads.push_back(key);
        auto it = values.find(key);
        // An absent key gives T{}: 0, 0.0f, false or an empty string. The caller can't tell that
        // from a real zero.
        if (it == values.end()) return T{};
        // std::get throws std::bad_variant_access when the stored type is another one. For
        // example, 2 instead of 2.5f for "squidGameDifficulty" would make an int32_t and fail when
        // read as a float.
        return std::get<T>(it->second);
    }
};

class RemoteConfigApply : public GameDataFixture {
protected:
    void SetUp() override {
        GameDataFixture::SetUp();
        // Loaded before any fetch, so that the default skin is granted on a loaded record and can
        // be found in the stored one afterwards.
        manager->LoadUserData();
        GameObject* go = engine.scenes().activeScene()->CreateObject("RemoteConfig");
        remote = go->AddComponent<RemoteConfigManager>();
        auto owned = std::make_unique<FakeRemoteConfigService>();
        // The raw pointer is taken before the move, as owned is empty after it. The manager now
        // owns the fake, so the pointer is good only while the manager keeps that service.
        fake = owned.get();
        remote->SetService(std::move(owned));
        remote->InitRemoteConfig();
    }
    RemoteConfigManager* remote = nullptr;
    FakeRemoteConfigService* fake = nullptr;
};

TEST_F(RemoteConfigApply, EveryKeyIsReadInOrderAndStoredInItsField) {
    // The integers run from 11 to 27 without repeats, so two fields swapped by mistake would show
    // up as wrong numbers.
    fake->values = {{"adCoin", 11},
                    {"adLife", 12},
                    {"coinValueInGame", 13},
                    {"blockAdTime", 14},
                    {"squidGameDifficulty", 2.5f},
                    {"showLotteryPerLevel", 15},
                    {"levelShowLottery", 16},
                    {"showRatingPerLevel", 17},
                    {"levelShowRating", 18},
                    {"levelShowDailyReward", 19},
                    {"showOfferPerLevel", 20},
                    {"levelShowSpecialOffer", 21},
                    {"freeSpinCooldownHours", 22},
                    {"showInterstitialPerLevel", 23},
                    {"minLevelShowInterstitial", 24},
                    {"checkInternetPerLevel", 25},
                    {"versionReview", std::string("9.9.9")},
                    {"showContinueAfterLevel", 26},
                    {"multipleCoinInMenu", 27},
                    {"showBannerInGame", true},
                    {"defaultSkin", std::string("ocean")}};
    fake->OnFetchComplete();
    const std::vector<std::string> order = {
        "adCoin", "adLife", "coinValueInGame", "blockAdTime", "squidGameDifficulty", "showLotteryPerLevel",
        "levelShowLottery", "showRatingPerLevel", "levelShowRating", "levelShowDailyReward", "showOfferPerLevel",
        "levelShowSpecialOffer", "freeSpinCooldownHours", "showInterstitialPerLevel", "minLevelShowInterstitial",
        "checkInternetPerLevel", "versionReview", "showContinueAfterLevel", "multipleCoinInMenu", "showBannerInGame",
        "defaultSkin"};
    // The order is checked twice: against the reads actually made and against the published key
    // list, so the two can't drift apart.
    EXPECT_EQ(fake->reads, order);
    EXPECT_EQ(RemoteConfigManager::Keys(), order);
    GameDataManager& m = *manager;
    // Same order as the keys, but with the float, text and bool settings left out. Index 4 is
    // therefore showLotteryPerLevel with 15, straight after blockAdTime with 14.
    const int32_t ints[] = {m.adCoin, m.adLife, m.coinValueInGame, m.blockAdTime, m.showLotteryPerLevel,
                            m.levelShowLottery, m.showRatingPerLevel, m.levelShowRating, m.levelShowDailyReward,
                            m.showOfferPerLevel, m.levelShowSpecialOffer, m.freeSpinCooldownHours,
                            m.showInterstitialPerLevel, m.minLevelShowInterstitial, m.checkInternetPerLevel,
                            m.showContinueAfterLevel, m.multipleCoinInMenu};
    const int32_t expected[] = {11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27};
    for (size_t i = 0; i < std::size(ints); ++i) EXPECT_EQ(ints[i], expected[i]) << i;
    EXPECT_EQ(m.squidDifficulty, 2.5f);
    EXPECT_EQ(m.versionReview, "9.9.9");
    EXPECT_TRUE(m.showBannerInGame);
    EXPECT_EQ(m.defaultSkin, "ocean");
    // Then the default skin is granted, worn and saved.
    EXPECT_EQ(Stored().currentSkin, "ocean");
    EXPECT_TRUE(remote->applied());
}

TEST_F(RemoteConfigApply, AbsentKeysStoreZeroFalseOrEmpty) {
    // Set to true first, so the false seen later must have been written by the fetch and can't be
    // a leftover default.
    manager->showBannerInGame = true;
    fake->values = {{"defaultSkin", std::string("classic")}};
    fake->OnFetchComplete();
    EXPECT_FALSE(manager->showBannerInGame);
    EXPECT_EQ(manager->adCoin, 0);
    EXPECT_EQ(manager->coinValueInGame, 0);
    EXPECT_EQ(manager->squidDifficulty, 0.0f);
    EXPECT_EQ(manager->versionReview, "");
}

TEST_F(RemoteConfigApply, DivisorsBelowOneKeepTheirValue) {
    fake->values = {{"showInterstitialPerLevel", 0}, {"showOfferPerLevel", -3}, {"showRatingPerLevel", 4}};
    ScopedLogCapture log;
    fake->OnFetchComplete();  // showLotteryPerLevel is absent: 0 as well
    // A refused divisor leaves the field as it was before the fetch: 1 here, and 10 for the offer
    // (-3) and the lottery (absent). The valid 4 for ratings is still stored, so one bad value
    // doesn't stop the others.
    EXPECT_EQ(manager->showInterstitialPerLevel, 1);
    EXPECT_EQ(manager->showOfferPerLevel, 10);
    EXPECT_EQ(manager->showLotteryPerLevel, 10);
    EXPECT_EQ(manager->showRatingPerLevel, 4);
    EXPECT_TRUE(log.Contains("'showInterstitialPerLevel' = 0 would divide by zero; keeping 1"));
    // The call on the left is made first whatever the level. The right side accepts a false answer
    // only if the player is still below the minimum level for these ads.
    EXPECT_TRUE(manager->CanShowInterstitialAd(0) || manager->GetCurrentLevel() < manager->minLevelShowInterstitial);
}

TEST_F(RemoteConfigApply, ValuesAreAppliedOnlyOncePerRun) {
    fake->values = {{"adCoin", 5}};
    fake->OnFetchComplete();
    fake->values = {{"adCoin", 99}};
    // The second fetch carries 99 but finds the values already applied, so settings can't change
    // in the middle of a run.
    fake->OnFetchComplete();
    EXPECT_EQ(manager->adCoin, 5);
}

TEST_F(RemoteConfigApply, TheNewestManagerWins) {
    GameObject* go = engine.scenes().activeScene()->CreateObject("RemoteConfig2");
    auto* second = go->AddComponent<RemoteConfigManager>();
    // The newer manager takes over as soon as it is added, before a frame has run. The older
    // object's removal is checked only after one frame, and remote and fake must not be used from
    // then on.
    EXPECT_EQ(RemoteConfigManager::Instance(), second);
    engine.RunFrames(1);
    EXPECT_EQ(engine.scenes().activeScene()->Find("RemoteConfig"), nullptr);
}

// Uses a bare engine instead of the fixture, which already brings a data manager with it.
TEST(RemoteConfigAlone, WithoutADataManagerNothingIsAppliedUntilOneExists) {
    Engine engine({.deterministic = true});
    engine.scenes().CreateEmptyActiveScene();
    auto* remote = engine.scenes().activeScene()->CreateObject("RemoteConfig")->AddComponent<RemoteConfigManager>();
    auto owned = std::make_unique<FakeRemoteConfigService>();
    FakeRemoteConfigService* fake = owned.get();
    fake->values = {{"adCoin", 77}};
    remote->SetService(std::move(owned));
    remote->InitRemoteConfig();
    ScopedLogCapture log;
    fake->OnFetchComplete();
    // A fetch that found nowhere to store its values must not count as applied; otherwise the
    // once-per-run rule would turn away the later one.
    EXPECT_FALSE(remote->applied());
    EXPECT_TRUE(log.Contains("no game data manager"));
    auto* data = engine.scenes().activeScene()->CreateObject("GameData")->AddComponent<GameDataManager>();
    // Given its own store before the second fetch, so a save made while applying wouldn't turn to
    // the app's data folder, which this test never opens.
    data->saveService = std::make_shared<platform::KeyValueStore>("");
    fake->OnFetchComplete();
    EXPECT_TRUE(remote->applied());
    EXPECT_EQ(data->adCoin, 77);
}

}  // namespace
}  // namespace rb::game::test
