// What a save does when the disk fails it at each step, and in which order it touches the disk.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "FakeFileSystem.h"
#include "TempFolder.h"
#include "engine/platform/KeyValueStore.h"

namespace rb::platform {
namespace {

using Call = test::FakeFileSystem::Call;
using Json = nlohmann::json;

std::string Doc(int n) { return Json{{"n", n}}.dump(); }
int NumberIn(const std::optional<std::string>& doc) { return doc ? Json::parse(*doc)["n"].get<int>() : -1; }
std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Index of the first logged call that starts with `prefix`, or -1.
long IndexOf(const std::vector<std::string>& calls, const std::string& prefix) {
    auto it = std::find_if(calls.begin(), calls.end(), [&](const std::string& c) { return c.rfind(prefix, 0) == 0; });
    return it == calls.end() ? -1 : static_cast<long>(it - calls.begin());
}

TEST(KeyValueStoreDisk, ASaveFlushesTheFileThenRenamesThenFlushesTheFolder) {
    test::TempFolder dir;
    auto disk = std::make_shared<test::FakeFileSystem>();
    KeyValueStore store(dir.path(), nullptr, disk);
    ASSERT_TRUE(store.Save("k", Doc(1)));
    for (int save = 2; save <= 3; ++save) {  // the first save has no backup to refresh; these do
        disk->ClearCalls();
        ASSERT_TRUE(store.Save("k", Doc(save)));
        const auto& c = disk->calls();
        const long write = IndexOf(c, "write k.save.tmp"), sync = IndexOf(c, "sync k.save.tmp"),
                   close = IndexOf(c, "close k.save.tmp"), backup = IndexOf(c, "rename k.save.bak.tmp k.save.bak"),
                   rename = IndexOf(c, "rename k.save.tmp k.save"), folder = IndexOf(c, "syncfolder");
        ASSERT_GE(write, 0);
        EXPECT_LT(write, sync) << "the temporary file is flushed after it is written";
        EXPECT_LT(sync, close);
        EXPECT_LT(close, rename) << "the record is replaced only once the new one is safely on the disk";
        EXPECT_LT(rename, backup) << "the backup moves in only once the record was replaced";
        EXPECT_LT(backup, folder) << "the folder is flushed after the renames, so they last";
        EXPECT_EQ(folder, static_cast<long>(c.size()) - 1) << "nothing is touched after the folder flush";
    }
}

struct FailurePoint {
    const char* name;
    Call call;
    const char* suffix;
    bool reported;     // what Save returns
    int loadedAfter;   // what the next start loads
    int backupAfter;   // what the backup holds
};

// The store holds 2, its backup 1; a save of 3 meets one failing call.
const FailurePoint kFailurePoints[] = {
    {"open of the temporary file", Call::Open, "k.save.tmp", false, 2, 1},
    {"write of the temporary file (half written)", Call::Write, "k.save.tmp", false, 2, 1},
    {"flush of the temporary file", Call::Sync, "k.save.tmp", false, 2, 1},
    {"close of the temporary file", Call::Close, "k.save.tmp", false, 2, 1},
    {"rename over the record", Call::Rename, "/k.save.tmp", false, 2, 1},
    // The new record is in place but may not survive a power cut: the caller is told.
    {"flush of the folder", Call::SyncFolder, "", false, 3, 2},
    // The backup is best effort: without a link it is copied; failing that, the older one stays.
    {"link of the backup", Call::Link, "k.save", true, 3, 2},
    {"rename of the backup", Call::Rename, "/k.save.bak.tmp", true, 3, 1},
};

TEST(KeyValueStoreDisk, AFailureAtAnyStepIsReportedAndLosesNoGoodRecord) {
    for (const FailurePoint& p : kFailurePoints) {
        SCOPED_TRACE(p.name);
        test::TempFolder dir;
        auto disk = std::make_shared<test::FakeFileSystem>();
        KeyValueStore store(dir.path(), nullptr, disk);
        ASSERT_TRUE(store.Save("k", Doc(1)));
        ASSERT_TRUE(store.Save("k", Doc(2)));
        const std::string recordBefore = Bytes(store.PathFor("k"));
        const std::string backupBefore = Bytes(store.BackupPathFor("k"));

        disk->FailOn(p.call, p.suffix);
        EXPECT_EQ(store.Save("k", Doc(3)), p.reported);
        disk->StopFailing();

        if (p.loadedAfter == 2) {
            EXPECT_EQ(Bytes(store.PathFor("k")), recordBefore) << "the good record is untouched";
        }
        if (p.backupAfter == 1) {
            EXPECT_EQ(Bytes(store.BackupPathFor("k")), backupBefore) << "the backup is untouched";
        }
        for (const auto& e : std::filesystem::directory_iterator(dir.path()))
            EXPECT_NE(e.path().extension(), ".tmp") << "a temporary file was left behind: " << e.path();

        KeyValueStore nextStart(dir.path());
        LoadResult loaded = nextStart.Load("k");
        EXPECT_EQ(NumberIn(loaded.document), p.loadedAfter);
        EXPECT_EQ(loaded.source, LoadSource::Primary);
        EXPECT_TRUE(loaded.setAside.empty()) << "nothing on the disk is damaged";
        std::ifstream bak(store.BackupPathFor("k"));
        Json backup = Json::parse(bak);
        EXPECT_EQ(backup["data"]["n"], p.backupAfter);
    }
}

}  // namespace
}  // namespace rb::platform
