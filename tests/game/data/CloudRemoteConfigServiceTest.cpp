/*
 * Runs a remote config fetch from end to end, with a JSON file standing for the server. Start
 * writes the document and chains backend, service and RemoteConfigManager, whose result lands in
 * the fields of GameDataManager. The fetch runs on a worker thread, so the tests run engine frames
 * until an expected log line appears and only then check values. A failed or throttled fetch must
 * leave the defaults, while a successful one also overwrites fields whose values are unusable.
 */
#include "game/data/CloudRemoteConfigService.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "GameDataFixture.h"
#include "engine/core/Log.h"
#include "engine/sdk/RemoteConfigBackend.h"
#include "game/data/RemoteConfigManager.h"
#include "tests/platform/TempFolder.h"

namespace rb::game::test {
namespace {

class CloudRemoteConfig : public GameDataFixture {
protected:
    rb::test::TempFolder dir;
    // Shared with the backends, so a later one sees the fetches an earlier one recorded; the
    // throttling test depends on that.
    std::shared_ptr<platform::KeyValueStore> cache = std::make_shared<platform::KeyValueStore>("");
    RemoteConfigManager* remote = nullptr;
    CloudRemoteConfigService* cloud = nullptr;

    void SetUp() override {
        GameDataFixture::SetUp();
        // The user record must be loaded before a fetch can apply a default skin to it.
        manager->LoadUserData();
    }
    void Start(const std::string& documentText, int maxPerHour = 5) {
        std::ofstream(dir.File("remote.json"), std::ios::trunc) << documentText;
        sdk::RemoteConfigSettings s;
        s.source = dir.File("remote.json");
        s.cache = cache;
        s.maxFetchesPerHour = maxPerHour;
        auto service = std::make_unique<CloudRemoteConfigService>(
            std::make_unique<sdk::RemoteConfigBackend>(engine.mainThread(), std::move(s)));
        // The raw pointer is taken before the move below hands ownership to the manager.
        cloud = service.get();
        GameObject* go = engine.scenes().activeScene()->CreateObject("RemoteConfig");
        remote = go->AddComponent<RemoteConfigManager>();
        remote->SetService(std::move(service));
        remote->InitRemoteConfig();
    }
    // Runs frames until the line shows up in the log (the fetch runs on a worker thread).
    bool RunUntilLogged(const ScopedLogCapture& log, const char* line) {
        // The worker needs real time, which the fake clock does not give, hence the sleep. 2000
        // rounds of 500 microseconds allow at least a second before giving up.
        for (int i = 0; i < 2000 && !log.Contains(line); ++i) {
            engine.RunFrames(1);
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        return log.Contains(line);
    }
};

TEST_F(CloudRemoteConfig, ASuccessfulFetchLogsActivatesAndApplies) {
    ScopedLogCapture log;
    Start(R"({"values": {"adCoin": 321, "showBannerInGame": true, "defaultSkin": "mint", "squidGameDifficulty": 1.5}})");
    ASSERT_TRUE(RunUntilLogged(log, "Remote data loaded and ready (last fetch time 2026-01-01T00:00:00.0000000Z)."));
    EXPECT_TRUE(log.Contains("Fetch completed successfully!"));
    EXPECT_TRUE(remote->applied());
    EXPECT_EQ(manager->adCoin, 321);
    EXPECT_TRUE(manager->showBannerInGame);
    EXPECT_EQ(manager->squidDifficulty, 1.5f);
    EXPECT_EQ(manager->GetCurrentSkin(), "mint");
    // A key the document lacks is logged but does not stop the others from being applied.
    EXPECT_TRUE(log.Contains("not found key adLife"));
}

TEST_F(CloudRemoteConfig, AFailedFetchLeavesEveryDefault) {
    ScopedLogCapture log;
    Start("this is not json");
    ASSERT_TRUE(RunUntilLogged(log, "Fetch failed for unknown reason"));
    EXPECT_TRUE(log.Contains("Fetch encountered an error."));
    // A few more frames give a wrongly delayed apply the chance to show.
    engine.RunFrames(3);
    EXPECT_FALSE(remote->applied());
    EXPECT_EQ(manager->adCoin, 1000);
    EXPECT_EQ(manager->showInterstitialPerLevel, 1);
}

TEST_F(CloudRemoteConfig, AThrottledFetchLogsTheEndTimeAndLeavesTheDefaults) {
    {
        // An earlier run this hour used up the allowance of one real fetch (it failed).
        sdk::RemoteConfigSettings s;
        // This file does not exist, so the fetch fails, yet it still counts against the hourly
        // allowance.
        s.source = dir.File("missing.json");
        s.cache = cache;
        sdk::RemoteConfigBackend earlier(engine.mainThread(), std::move(s));
        bool done = false;
        earlier.FetchAsync(12, [&](sdk::FetchTaskOutcome) { done = true; });
        for (int i = 0; i < 2000 && !done; ++i) {
            engine.RunFrames(1);
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        ASSERT_TRUE(done);
    }
    // One minute later is still inside the hour. The wait is counted from the earlier fetch at
    // 00:00, so it ends at 01:00 and not at 01:01.
    clock->AdvanceSeconds(60);
    ScopedLogCapture log;
    Start(R"({"adCoin": 5, "defaultSkin": "lime"})", /*maxPerHour=*/1);
    ASSERT_TRUE(RunUntilLogged(log, "Fetch throttled until 2026-01-01T01:00:00.0000000Z"));
    EXPECT_TRUE(log.Contains("Fetch encountered an error."));
    engine.RunFrames(3);
    EXPECT_FALSE(remote->applied());
    EXPECT_EQ(manager->adCoin, 1000);
    EXPECT_EQ(manager->GetCurrentSkin(), "classic");
}

// Absent does not mean untouched: after a successful fetch an unusable number becomes 0, a flag
// false and a text empty. adCoin thus ends at 0 here, but keeps its 1000 when the fetch itself
// fails.
TEST_F(CloudRemoteConfig, WrongTypesAndOutOfRangeValuesAreTreatedAsAbsent) {
    ScopedLogCapture log;
    Start(R"({"values": {"adCoin": "many", "adLife": 3000000000, "coinValueInGame": 2.0, "blockAdTime": 2.5,
               "showBannerInGame": 1, "versionReview": 7, "squidGameDifficulty": 1e300, "defaultSkin": "lime"}})");
    ASSERT_TRUE(RunUntilLogged(log, "Remote data loaded and ready"));
    EXPECT_EQ(manager->adCoin, 0);
    // 3,000,000,000 is above the 32-bit limit of 2,147,483,647, and is refused rather than cut
    // down to fit.
    EXPECT_EQ(manager->adLife, 0);
    EXPECT_EQ(manager->coinValueInGame, 2);  // a whole number written as 2.0 is fine
    EXPECT_EQ(manager->blockAdTime, 0);
    EXPECT_FALSE(manager->showBannerInGame);
    EXPECT_EQ(manager->versionReview, "");
    // 1e300 is a valid double but far above the largest float, about 3.4e38.
    EXPECT_EQ(manager->squidDifficulty, 0.0f);
    for (const char* line : {"remote value 'adCoin' is not a whole number; treated as absent",
                             "remote value 'adLife' = 3000000000 does not fit 32 bits",
                             "remote value 'blockAdTime' is not a whole number",
                             "remote value 'showBannerInGame' is not true or false",
                             "remote value 'versionReview' is not text",
                             "remote value 'squidGameDifficulty' is beyond single precision"})
        EXPECT_TRUE(log.Contains(line)) << line;
}

}  // namespace
}  // namespace rb::game::test
