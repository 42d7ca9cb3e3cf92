/*
 * Drives KeyValueStore against real files in a fresh temporary folder: documents are saved, the
 * files are then damaged, removed or left alone, and a load shows what is recovered. Most tests
 * build on one pattern: two saves leave the newer document in the main file and the older one in
 * the backup, so the number that comes back tells which copy was read. CheckRecord stands in for
 * the caller's validation at load time, and the text helpers go round the store to inspect or
 * spoil its files.
 */
#include "engine/platform/KeyValueStore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "TempFolder.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"

namespace rb::platform {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// Gives the raw bytes of a file; one that cannot be opened reads as an empty string, so callers
// that must tell the two apart check for existence first.
std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}
// Overwrites the file in place, without an envelope, checksum or backup, which is how the tests
// plant damage the store did not write itself.
void WriteText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}
std::string Doc(int n) { return Json{{"n", n}, {"name", "ball"}}.dump(); }
int NumberIn(const std::string& doc) { return Json::parse(doc)["n"].get<int>(); }

// What the game's record check does: the right types and sane values.
std::string CheckRecord(std::string_view text) {
    // With exceptions off, a parse error gives a discarded value, which is not an object, so
    // broken text is answered with "wrong types" instead of a throw.
    Json doc = Json::parse(text, nullptr, false);
    if (!doc.is_object() || !doc.contains("n") || !doc["n"].is_number_integer()) return "wrong types";
    // An empty answer means the record is accepted; any other text is the reason it is refused.
    if (doc["n"].get<int64_t>() < 0) return "absurd value";
    return {};
}

std::vector<std::string> SetAsideFiles(const std::string& folder) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(folder))
        if (e.path().filename().string().find(".damaged-") != std::string::npos) out.push_back(e.path().string());
    return out;
}

// Rewrites the data of an envelope, keeping its old checksum.
std::string WithData(const std::string& envelopeText, const Json& data) {
    // The checksum still belongs to the former data, so the result is valid JSON that can be told
    // from a good record by its checksum alone.
    Json env = Json::parse(envelopeText);
    env["data"] = data;
    return env.dump();
}

TEST(KeyValueStore, SavesAndLoadsADocumentAcrossInstances) {
    test::TempFolder dir;
    {
        // The inner scope destroys this store before the next one opens, so the value below has to
        // come from the disk.
        KeyValueStore store(dir.path());
        EXPECT_FALSE(store.HasKey("ball_data_t1"));
        ASSERT_TRUE(store.Save("ball_data_t1", Doc(7)));
        EXPECT_TRUE(store.HasKey("ball_data_t1"));
    }
    KeyValueStore again(dir.path());
    LoadResult r = again.Load("ball_data_t1", CheckRecord);
    ASSERT_TRUE(r.document);
    EXPECT_EQ(NumberIn(*r.document), 7);
    EXPECT_EQ(r.source, LoadSource::Primary);
    EXPECT_TRUE(r.setAside.empty());
}

// A run that must leave the player's files as it found them reads them and writes nothing.
TEST(KeyValueStore, AReadOnlyStoreReadsTheFolderAndKeepsChangesInMemory) {
    test::TempFolder dir;
    {
        KeyValueStore store(dir.path());
        ASSERT_TRUE(store.Save("k", Doc(1)));
        ASSERT_TRUE(store.Save("k", Doc(2)));
        ASSERT_TRUE(store.Save("damaged", Doc(3)));
        ASSERT_TRUE(store.Save("damaged", Doc(4)));  // backup: 3
    }
    // This store is a temporary made just to learn the path; the main file now holds garbage while
    // the backup still holds 3.
    WriteText(KeyValueStore(dir.path()).PathFor("damaged"), "garbage");
    // Maps each file name to its bytes, so comparing two listings shows a file that was added,
    // removed, renamed or rewritten.
    auto listing = [&] {
        std::map<std::string, std::string> files;
        for (const auto& e : fs::directory_iterator(dir.path())) files[e.path().filename().string()] = ReadText(e.path());
        return files;
    };
    const auto before = listing();
    KeyValueStore store(dir.path());
    store.SetReadOnly(true);
    ASSERT_TRUE(store.Load("k", CheckRecord).document);
    EXPECT_EQ(NumberIn(*store.Load("k", CheckRecord).document), 2);
    // Saving still reports success when read-only: the change is held in this store's memory and
    // hides the 2 on the disk from its later loads.
    ASSERT_TRUE(store.Save("k", Doc(9)));
    ASSERT_TRUE(store.Save("new", Doc(4)));
    EXPECT_EQ(NumberIn(*store.Load("k", CheckRecord).document), 9) << "the run sees its own changes";
    EXPECT_TRUE(store.HasKey("new"));
    ScopedLogCapture log;
    LoadResult damaged = store.Load("damaged", CheckRecord);
    ASSERT_TRUE(damaged.document) << "the backup is read";
    EXPECT_EQ(NumberIn(*damaged.document), 3);
    // The damaged file is recognised but stays where it is, since setting it aside would be a
    // rename in the player's folder.
    EXPECT_TRUE(damaged.setAside.empty());
    EXPECT_EQ(listing(), before) << "not a byte written, renamed or set aside";
    // A separate store reads the disk afresh and finds 2, because the 9 lived in the memory of the
    // read-only one.
    EXPECT_EQ(NumberIn(*KeyValueStore(dir.path()).Load("k", CheckRecord).document), 2);
}

TEST(KeyValueStore, KeepsThePreviousGoodSaveAsTheBackup) {
    test::TempFolder dir;
    KeyValueStore store(dir.path());
    ASSERT_TRUE(store.Save("k", Doc(1)));
    // The first save has no earlier record to keep, so no backup appears until the second.
    EXPECT_FALSE(fs::exists(store.BackupPathFor("k")));
    ASSERT_TRUE(store.Save("k", Doc(2)));
    ASSERT_TRUE(store.Save("k", Doc(3)));
    // After saves of 1, 2 and 3 the main file holds 3 and the backup 2; the 1 has been pushed out.
    Json backup = Json::parse(ReadText(store.BackupPathFor("k")));
    EXPECT_EQ(backup["data"]["n"], 2);
    EXPECT_FALSE(fs::exists(store.PathFor("k") + ".tmp"));
}

TEST(KeyValueStore, RefusesBadKeysAndNonJsonWithoutTouchingTheStoredRecord) {
    test::TempFolder dir;
    KeyValueStore store(dir.path());
    ASSERT_TRUE(store.Save("k", Doc(5)));
    ScopedLogCapture log;
    EXPECT_FALSE(store.Save("k", "{not json"));
    // Keys become file names, so the refused ones are the empty key, those with a path separator,
    // one with a leading dot and one with a space.
    for (const char* key : {"", "../escape", "a/b", ".hidden", "sp ace"}) EXPECT_FALSE(store.Save(key, Doc(1))) << key;
    EXPECT_TRUE(log.Contains("not JSON"));
    LoadResult r = store.Load("k", CheckRecord);
    ASSERT_TRUE(r.document);
    EXPECT_EQ(NumberIn(*r.document), 5);
    // Had "../escape" been joined to the folder as it stands, the record would have landed one
    // level up, under this name.
    EXPECT_FALSE(fs::exists(fs::path(dir.path()).parent_path() / "escape.save"));
}

TEST(KeyValueStore, ADamagedMainFileDoesNotPushOutAGoodBackup) {
    test::TempFolder dir;
    KeyValueStore store(dir.path());
    ASSERT_TRUE(store.Save("k", Doc(1)));
    ASSERT_TRUE(store.Save("k", Doc(2)));  // backup: 1
    WriteText(store.PathFor("k"), "garbage");
    ScopedLogCapture log;
    ASSERT_TRUE(store.Save("k", Doc(3)));  // must not make "garbage" the backup
    // The save replaces the garbage with 3 but leaves the backup at 1, the last good copy besides
    // the new record.
    EXPECT_EQ(Json::parse(ReadText(store.BackupPathFor("k")))["data"]["n"], 1);
}

// One way to spoil a store that holds 2 in its main file and 1 in its backup, with the result the
// next load must give.
struct DamageCase {
    const char* name;
    // Runs after both saves; it gets the store for its paths and folder and may change either
    // file.
    std::function<void(const KeyValueStore&)> damage;
    std::optional<int> expected;  // the number loaded, none for a fresh start
    LoadSource source;
    // How many files the load must rename: a damaged copy counts, a missing one does not.
    size_t setAside;
};

TEST(KeyValueStore, RecoversFromEveryKindOfDamage) {
    const std::string key = "ball_data_t1";
    // Half of an envelope lacks its closing braces, so it no longer parses as JSON.
    auto truncate = [](const std::string& path) {
        std::string text = ReadText(path);
        WriteText(path, text.substr(0, text.size() / 2));
    };
    const DamageCase cases[] = {
        {"truncated", [&](const KeyValueStore& s) { truncate(s.PathFor(key)); }, 1, LoadSource::Backup, 1},
        {"empty", [&](const KeyValueStore& s) { WriteText(s.PathFor(key), ""); }, 1, LoadSource::Backup, 1},
        {"not JSON", [&](const KeyValueStore& s) { WriteText(s.PathFor(key), "\x01\x02 hello"); }, 1,
         LoadSource::Backup, 1},
        {"plain JSON, no envelope", [&](const KeyValueStore& s) { WriteText(s.PathFor(key), Doc(9)); }, 1,
         LoadSource::Backup, 1},
        {"wrong checksum",
         [&](const KeyValueStore& s) {
             // The data says 999 under the checksum of the record holding 2, so the main file is
             // refused and the backup's 1 is loaded.
             WriteText(s.PathFor(key), WithData(ReadText(s.PathFor(key)), Json{{"n", 999}, {"name", "ball"}}));
         },
         1, LoadSource::Backup, 1},
        {"wrong types",
         [&](const KeyValueStore& s) {
             // A well-formed envelope (fresh checksum) around data of the wrong shape.
             KeyValueStore writer(s.folder());
             // Saving through a second store also moves the good 2 into the backup, which is why
             // this case expects 2 where the ones above expect 1.
             writer.Save(key, Json{{"n", "seven"}}.dump());
         },
         2, LoadSource::Backup, 1},
        {"absurd values",
         [&](const KeyValueStore& s) {
             KeyValueStore writer(s.folder());
             // The type is right, so it is the range test in CheckRecord that refuses -40; as
             // above, this save has made 2 the backup.
             writer.Save(key, Json{{"n", -40}}.dump());
         },
         2, LoadSource::Backup, 1},
        {"oversized", [&](const KeyValueStore& s) { WriteText(s.PathFor(key), std::string(17u << 20, ' ')); }, 1,
         LoadSource::Backup, 1},
        {"nested without end",  // refused before anything recurses into it
         [&](const KeyValueStore& s) {
             // The brackets balance, so the text is well-formed JSON 200000 arrays deep; code that
             // recursed once per level could run out of stack.
             WriteText(s.PathFor(key), R"({"format":1,"key":"ball_data_t1","checksum":"0","data":)" +
                                           std::string(200000, '[') + std::string(200000, ']') + "}");
         },
         1, LoadSource::Backup, 1},
        {"missing main file", [&](const KeyValueStore& s) { fs::remove(s.PathFor(key)); }, 1, LoadSource::Backup, 0},
        {"both damaged",
         [&](const KeyValueStore& s) {
             // With neither copy usable the load returns no document, and both files are set
             // aside.
             truncate(s.PathFor(key));
             WriteText(s.BackupPathFor(key), "nope");
         },
         std::nullopt, LoadSource::None, 2},
        {"both missing",
         [&](const KeyValueStore& s) {
             // Nothing is left to set aside, so this looks the same as a first start.
             fs::remove(s.PathFor(key));
             fs::remove(s.BackupPathFor(key));
         },
         std::nullopt, LoadSource::None, 0},
    };
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempFolder dir;
        auto clock = std::make_shared<FakeClock>();
        // The fake clock fixes the time stamp in the names of files set aside, so it can be
        // compared literally below.
        KeyValueStore store(dir.path(), clock);
        ASSERT_TRUE(store.Save(key, Doc(1)));
        ASSERT_TRUE(store.Save(key, Doc(2)));  // main: 2, backup: 1
        c.damage(store);
        std::vector<std::string> before;
        for (const std::string& p : {store.PathFor(key), store.BackupPathFor(key)})
            before.push_back(fs::exists(p) ? ReadText(p) : std::string("<none>"));

        ScopedLogCapture log;
        LoadResult r = store.Load(key, CheckRecord);
        EXPECT_EQ(r.source, c.source);
        if (c.expected) {
            ASSERT_TRUE(r.document);
            EXPECT_EQ(NumberIn(*r.document), *c.expected);
        } else {
            EXPECT_FALSE(r.document);
        }
        ASSERT_EQ(r.setAside.size(), c.setAside);
        // Counts the files in the folder itself, so the list returned by the load is checked
        // against the disk.
        EXPECT_EQ(SetAsideFiles(dir.path()).size(), c.setAside);
        for (const std::string& moved : r.setAside) {
            // Set aside with the clock's stamp, never deleted: its bytes are what was there.
            EXPECT_NE(moved.find(".damaged-20260101T000000Z"), std::string::npos) << moved;
            // A file set aside keeps its original name in front of the stamp, so ".bak." tells
            // that it was the backup.
            std::string original = moved.find(".bak.") != std::string::npos ? before[1] : before[0];
            EXPECT_EQ(ReadText(moved), original);
            EXPECT_TRUE(log.Contains("is damaged")) << "no log line for " << moved;
        }
        if (c.source == LoadSource::Backup) {
            EXPECT_TRUE(log.Contains("using the backup"));
        }
        // A second load sees the same record and sets nothing else aside.
        LoadResult again = store.Load(key, CheckRecord);
        // The first load may have moved the main file away, so this one must cope with a folder
        // where just the backup, or nothing, remains.
        EXPECT_EQ(again.document.has_value(), c.expected.has_value());
        EXPECT_TRUE(again.setAside.empty());
    }
}

TEST(KeyValueStore, SetAsideNamesNeverCollide) {
    test::TempFolder dir;
    auto clock = std::make_shared<FakeClock>();
    KeyValueStore store(dir.path(), clock);
    ScopedLogCapture log;
    // Nothing here advances the fake clock, so the three files share one stamp and their names
    // must differ in some other way.
    for (int i = 0; i < 3; ++i) {
        WriteText(store.PathFor("k"), "bad " + std::to_string(i));
        store.Load("k");
    }
    auto files = SetAsideFiles(dir.path());
    ASSERT_EQ(files.size(), 3u);
    std::set<std::string> contents;
    for (const auto& f : files) contents.insert(ReadText(f));
    // Finding all three texts proves that no file set aside overwrote an earlier one.
    EXPECT_EQ(contents, (std::set<std::string>{"bad 0", "bad 1", "bad 2"}));
}

TEST(KeyValueStore, MemoryStoreStillRunsTheCheck) {
    KeyValueStore store("");
    EXPECT_TRUE(store.inMemory());
    // The save accepts -1 because the check is passed to Load, not to Save; the load below is what
    // refuses it.
    ASSERT_TRUE(store.Save("k", Json{{"n", -1}}.dump()));
    ScopedLogCapture log;
    EXPECT_FALSE(store.Load("k", CheckRecord).document);
    ASSERT_TRUE(store.Save("k", Doc(4)));
    EXPECT_EQ(NumberIn(*store.Load("k", CheckRecord).document), 4);
}

}  // namespace
}  // namespace rb::platform
