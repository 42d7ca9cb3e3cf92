// The record through the real save service on disk: restarts, damage and the first run.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "GameDataFixture.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "tests/platform/TempFolder.h"

namespace rb::game::test {
namespace {

// Holds one store on one folder for the whole test, so the managers made by successive restarts
// can agree only through what was written to that folder.
class SavedRecord : public GameDataFixture {
protected:
    rb::test::TempFolder dir;
    std::shared_ptr<platform::KeyValueStore> disk = std::make_shared<platform::KeyValueStore>(dir.path());

    GameDataManager* Restart() {
        GameDataManager* m = MakeManager(disk);
        m->LoadUserData();
        return m;
    }
};

TEST_F(SavedRecord, ProgressSurvivesARestart) {
    // The first restart finds an empty folder, so this manager begins on a first-run record and
    // the values checked below come from its own three updates.
    GameDataManager* m = Restart();
    m->UpdateCoin(250);
    m->SetLevelStars(1, 2);
    m->UnlockSkin("lime");
    GameDataManager* again = Restart();
    EXPECT_EQ(again->GetCurrentCoin(), 250);
    EXPECT_EQ(again->GetLevelStar(1), 2);
    EXPECT_EQ(again->GetCurrentSkin(), "lime");
}

TEST_F(SavedRecord, AbsurdValuesUnderAValidChecksumFallBackToTheBackup) {
    GameDataManager* m = Restart();
    m->UpdateCoin(100);
    // UpdateCoin adds to the balance, so the two calls write 100 and then 150. At least two writes
    // are needed before the altered save, so that a good copy is left to fall back on.
    m->UpdateCoin(50);
    // Another writer stores negative coins in a well-formed file: only the record check can
    // tell. The 150 record it replaced is now the backup.
    std::ifstream in(disk->PathFor("ball_data_t1"));
    // The stored file wraps the record under "data". Only that inner part is edited and passed
    // back to Save, which builds a matching wrapper around it again; editing the raw file would
    // have tested the checksum instead.
    nlohmann::json data = nlohmann::json::parse(in)["data"];
    data["currency"]["coin"] = -7;
    ASSERT_TRUE(platform::KeyValueStore(dir.path()).Save("ball_data_t1", data.dump()));
    ScopedLogCapture log;
    GameDataManager* again = Restart();
    EXPECT_TRUE(log.Contains("is damaged"));
    EXPECT_TRUE(log.Contains("using the backup"));
    EXPECT_EQ(again->GetCurrentCoin(), 150);
}

TEST_F(SavedRecord, NeitherCopyReadableStartsAFreshRecordAndKeepsTheDamagedFiles) {
    GameDataManager* m = Restart();
    m->UpdateCoin(100);
    m->UpdateCoin(50);
    std::ofstream(disk->PathFor("ball_data_t1"), std::ios::trunc) << "{\"format\":1,\"chec";
    // The two copies are broken in different ways, one cut off inside a key and one empty, and
    // both must count as unreadable.
    std::ofstream(disk->BackupPathFor("ball_data_t1"), std::ios::trunc) << "";
    ScopedLogCapture log;
    GameDataManager* again = Restart();
    EXPECT_TRUE(log.Contains("no readable record"));
    EXPECT_TRUE(log.Contains("fresh first-run record starts"));
    EXPECT_EQ(again->GetCurrentCoin(), 0);
    EXPECT_EQ(again->GetCurrentLevel(), 1);
    int kept = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
        if (e.path().string().find(".damaged-") != std::string::npos) ++kept;
    // One file set aside for the main copy and one for the backup; overwriting either would leave
    // fewer than two.
    EXPECT_EQ(kept, 2);
    // And the fresh record is itself saved.
    EXPECT_TRUE(disk->Load("ball_data_t1").document);
}

TEST_F(SavedRecord, WithoutAServiceOfItsOwnTheRecordGoesToTheAppsDataFolder) {
    GameDataManager* m = MakeManager(nullptr);  // made before the app opened its data folder
    platform::Platform::Init(dir.path());
    // The manager got no store when it was made, so it has to find the app's one at this point or
    // later. Looking it up at construction would have come before Init.
    m->LoadUserData();
    m->UpdateCoin(42);
    platform::Platform::Shutdown();
    // Read back through an independent store after Shutdown, so the 42 coins must really be on
    // disk and not just in the platform's memory.
    auto loaded = platform::KeyValueStore(dir.path()).Load("ball_data_t1");
    ASSERT_TRUE(loaded.document);
    EXPECT_EQ(nlohmann::json::parse(*loaded.document)["currency"]["coin"], 42);
}

}  // namespace
}  // namespace rb::game::test
