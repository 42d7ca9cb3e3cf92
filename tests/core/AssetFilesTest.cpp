// Where the game's files are found and how folders are listed, with and without a file list.
#include "engine/core/AssetFiles.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/FileText.h"

namespace rb {
namespace {
namespace fs = std::filesystem;

// Gives each test an empty scratch folder. The process id in its name keeps test processes running
// at the same time from deleting each other's files.
class AssetFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("rb_assetfiles_" + std::to_string(::getpid()));
        // Clears what a run that ended early may have left under the same process id.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        // The source and the root are static state shared by the whole process. Without these
        // resets the next test would read through this one's source or from its deleted folder.
        AssetFiles::SetSource(nullptr);
        AssetFiles::ResetRoot();
        fs::remove_all(dir);
    }
    // Lays out the smallest tree these tests use as a root: content and assets side by side, each
    // with one folder inside.
    void MakeRoot(const fs::path& root) {
        fs::create_directories(root / "content" / "levels");
        fs::create_directories(root / "assets" / "atlases");
    }
    fs::path dir;
};

TEST_F(AssetFilesTest, FindsTheRootOfAnInstallOrABuildTreeFromTheExecutablesFolder) {
    MakeRoot(dir / "prefix" / "share" / "rollbound");
    fs::create_directories(dir / "prefix" / "bin");
    MakeRoot(dir / "build");
    fs::create_directories(dir / "build" / "app");
    fs::create_directories(dir / "build" / "tests" / "game");
    fs::create_directories(dir / "lonely" / "bin");
    struct Case {
        const char* name;
        fs::path executableFolder;
        fs::path root;  // empty: none found
    };
    // The search looks in a sibling share/rollbound as well as upwards: prefix/bin leads to
    // prefix/share/rollbound, build/app goes up one level and build/tests/game two. A trailing
    // slash must not count as a level of its own.
    const Case cases[] = {
        {"installed", dir / "prefix" / "bin", dir / "prefix" / "share" / "rollbound"},
        {"installed, as SDL names the folder", (dir / "prefix" / "bin").string() + "/", dir / "prefix" / "share" / "rollbound"},
        {"the game in the build tree", dir / "build" / "app", dir / "build"},
        {"a test two folders down", dir / "build" / "tests" / "game", dir / "build"},
        {"nothing near", dir / "lonely" / "bin", {}},
        {"no folder known", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty path turns into an empty string, which is also how FindRoot reports that
        // nothing was found.
        EXPECT_EQ(AssetFiles::FindRoot(c.executableFolder.string()), c.root.string());
    }
}

TEST_F(AssetFilesTest, PathsJoinTheRootAndAnEmptyRootReadsPathsAsTheyStand) {
    // The root is given with a trailing slash to show that joining doesn't double it.
    AssetFiles::SetRoot((dir / "r/").string());
    EXPECT_EQ(AssetFiles::ContentPath("levels/level_1.tmj"), (dir / "r" / "content/levels/level_1.tmj").string());
    EXPECT_EQ(AssetFiles::BakedPath("fonts"), (dir / "r" / "assets/fonts").string());
    AssetFiles::SetRoot("");
    EXPECT_EQ(AssetFiles::ContentPath("levels/level_1.tmj"), "content/levels/level_1.tmj");
}

TEST_F(AssetFilesTest, ListsAFolderOrThePackagesFileListTheSameWay) {
    MakeRoot(dir);
    // Written out of order, with a file of another extension among them, so neither sorting nor
    // filtering can pass by luck.
    for (const char* name : {"level_2.tmj", "level_1.tmj", "README.md"}) std::ofstream(dir / "content" / "levels" / name) << "{}";
    fs::create_directories(dir / "content" / "levels" / "sub");
    std::ofstream(dir / "content" / "levels" / "sub" / "level_9.tmj") << "{}";
    AssetFiles::SetRoot(dir.string());
    const std::string levels = AssetFiles::ContentPath("levels");
    const std::vector<std::string> expected{"level_1.tmj", "level_2.tmj"};
    EXPECT_EQ(AssetFiles::List(levels, ".tmj"), expected) << "sorted, files only, this folder only";
    EXPECT_TRUE(AssetFiles::List(AssetFiles::ContentPath("nowhere")).empty());

    // A package lists from its file list; the folders need not exist at all.
    std::ofstream(dir / "files.txt") << AssetFiles::WriteManifest(dir.string());
    // The list covers subfolders too, as paths relative to the root with one per line, whereas
    // List returns only the files directly in the folder asked for.
    EXPECT_NE(AssetFiles::WriteManifest(dir.string()).find("content/levels/sub/level_9.tmj\n"), std::string::npos);
    // With the folder gone, the answers below can come only from the file list, which was written
    // while the files still existed.
    fs::remove_all(dir / "content" / "levels");
    ASSERT_TRUE(AssetFiles::LoadManifest());
    EXPECT_EQ(AssetFiles::List(levels, ".tmj"), expected);
    // Existence is answered from the list as well: this file is no longer on disk.
    EXPECT_TRUE(AssetFiles::Exists(levels + "/README.md"));
    EXPECT_FALSE(AssetFiles::Exists(levels + "/level_3.tmj"));
}

// Every loader reads through ReadFileText, so whatever source is installed serves them all.
TEST_F(AssetFilesTest, ReadsGoThroughTheInstalledSource) {
    // Knows exactly one path. For any other it fills in the error and returns false, leaving the
    // output text alone.
    struct Packaged final : AssetFiles::Source {
        bool Read(const std::string& path, std::string& out, std::string& error, size_t) override {
            if (path != "content/config/x.json") {
                error = "cannot open: not in the package";
                return false;
            }
            out = "{\"from\":\"package\"}";
            return true;
        }
    };
    AssetFiles::SetSource(std::make_shared<Packaged>());
    // With an empty root, ContentPath yields the very string that Packaged compares against.
    AssetFiles::SetRoot("");
    std::string text, error;
    ASSERT_TRUE(ReadFileText(AssetFiles::ContentPath("config/x.json"), text, error)) << error;
    EXPECT_EQ(text, "{\"from\":\"package\"}");
    // An absolute path gets no detour to the disk: while a source is installed, its refusal is
    // final.
    EXPECT_FALSE(ReadFileText("/etc/hostname", text, error));
    // A null source puts reads back on the disk.
    AssetFiles::SetSource(nullptr);
    std::ofstream(dir / "plain.txt") << "plain";
    ASSERT_TRUE(ReadFileText((dir / "plain.txt").string(), text, error)) << error;
    EXPECT_EQ(text, "plain");
}

}  // namespace
}  // namespace rb
