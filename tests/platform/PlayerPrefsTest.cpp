/*
 * Runs PlayerPrefs through whole Platform lifetimes: values set between Init and Shutdown must be
 * there after the next Init on the same folder. The second test spoils the stored record between
 * two lifetimes, to see the backup and then the callers' defaults take over.
 */
#include "engine/platform/PlayerPrefs.h"

#include <gtest/gtest.h>

#include <fstream>

#include "TempFolder.h"
#include "engine/core/Log.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Platform.h"

namespace rb::platform {
namespace {

class PlayerPrefsTest : public ::testing::Test {
protected:
    // Runs before dir is destroyed, so the platform is shut down while its folder still exists.
    void TearDown() override { Platform::Shutdown(); }
    test::TempFolder dir;
};

TEST_F(PlayerPrefsTest, ValuesSurviveARestart) {
    Platform::Init(dir.path());
    EXPECT_FALSE(PlayerPrefs::HasKey("bgm"));
    EXPECT_EQ(PlayerPrefs::GetInt("bgm", 1), 1);
    PlayerPrefs::SetInt("bgm", 0);
    PlayerPrefs::SetInt("vibration", 1);
    Platform::Shutdown();
    EXPECT_FALSE(PlayerPrefs::HasKey("bgm"));  // memory only after shutdown

    Platform::Init(dir.path());
    EXPECT_TRUE(PlayerPrefs::HasKey("bgm"));
    EXPECT_EQ(PlayerPrefs::GetInt("bgm", 1), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("vibration"), 1);
    PlayerPrefs::DeleteKey("vibration");
    Platform::Shutdown();
    Platform::Init(dir.path());
    EXPECT_FALSE(PlayerPrefs::HasKey("vibration"));
}

TEST_F(PlayerPrefsTest, DamagedPreferencesFallBackToTheBackupThenToDefaults) {
    Platform::Init(dir.path());
    PlayerPrefs::SetInt("sfx", 0);
    PlayerPrefs::SetInt("sfx", 1);  // main: sfx=1, backup: sfx=0
    Platform::Shutdown();
    const std::string path = KeyValueStore(dir.path()).PathFor(PlayerPrefs::kStoreKey);
    // The made-up checksum does not fit the data, so the main copy is refused although its sfx is
    // readable.
    std::ofstream(path, std::ios::trunc) << "{\"format\":1,\"checksum\":\"00000000\",\"data\":{\"sfx\":1}}";

    ScopedLogCapture log;
    Platform::Init(dir.path());
    // The three sources give different answers: 1 from the main copy, 0 from the backup and 7 from
    // the default.
    EXPECT_EQ(PlayerPrefs::GetInt("sfx", 7), 0);
    EXPECT_TRUE(log.Contains("is damaged"));
    Platform::Shutdown();

    // A preference of the wrong type damages the file: both copies bad, the defaults apply.
    KeyValueStore raw(dir.path());
    raw.Save(PlayerPrefs::kStoreKey, R"({"sfx":"loud"})");
    // The second save pushes the first bad record into the backup, so neither copy holds a usable
    // integer.
    raw.Save(PlayerPrefs::kStoreKey, R"({"sfx":1.5})");
    Platform::Init(dir.path());
    EXPECT_EQ(PlayerPrefs::GetInt("sfx", 7), 7);
    EXPECT_TRUE(log.Contains("defaults apply"));
}

}  // namespace
}  // namespace rb::platform
