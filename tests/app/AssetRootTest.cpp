// SDL's file streams read the game's files as the plain reader does, and the asset root is
// found or refused with a clear line.
#include "app/AssetRoot.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "core/FileTextCases.h"

namespace rb::app {
namespace {
namespace fs = std::filesystem;

TEST(SdlFileSource, ReadsOnlyRegularFilesWithinTheCap) {
    const fs::path dir = fs::temp_directory_path() / ("rb_sdlsource_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    AssetFiles::SetSource(std::make_shared<SdlFileSource>());
    test::ExpectReadsOnlyRegularFilesWithinTheCap(dir);
    AssetFiles::SetSource(nullptr);
    fs::remove_all(dir);
}

TEST(PrepareAssetRoot, TakesANamedFolderOnlyWhenItHoldsTheGamesFiles) {
    const fs::path dir = fs::temp_directory_path() / ("rb_assetroot_" + std::to_string(::getpid()));
    fs::create_directories(dir / "content");
    std::string error;
    EXPECT_FALSE(PrepareAssetRoot(dir.string(), error));
    EXPECT_NE(error.find("--assets " + dir.string() + ": no content/ and assets/"), std::string::npos) << error;
    fs::create_directories(dir / "assets");
    EXPECT_TRUE(PrepareAssetRoot(dir.string(), error)) << error;
    EXPECT_EQ(AssetFiles::Root(), dir.string());
    // Unnamed, the root is the build tree this test runs from.
    ASSERT_TRUE(PrepareAssetRoot("", error)) << error;
    EXPECT_TRUE(AssetFiles::IsRoot(AssetFiles::Root()));
    EXPECT_TRUE(fs::exists(AssetFiles::ContentPath("levels/level_1.tmj")));
    AssetFiles::SetSource(nullptr);
    AssetFiles::ResetRoot();
    fs::remove_all(dir);
}

}  // namespace
}  // namespace rb::app
