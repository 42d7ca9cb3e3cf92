/*
 * Checks the program's start-up choices: parsing of command-line flags, messages and file names
 * built for them, preparation of the data folder, and the choice of window. Parsing returns a
 * result instead of ending the process, so tests read the exit flag, code and output directly. The
 * window test feeds parsed options into ChooseWindow, which weighs them against remembered values.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "app/AppOptions.h"
#include "app/DataDir.h"
#include "app/WindowPrefs.h"

using rb::app::ParseOptions;

namespace {
// The program's name goes in front, as in a real argument list, so tests write just the flags.
rb::app::ParseResult Parse(std::vector<std::string> args) {
    args.insert(args.begin(), "rollbound");
    return ParseOptions(args);
}
}  // namespace

TEST(AppOptions, FlagsReachTheOptions) {
    auto r = Parse({"--headless", "--frames", "120", "--seed", "42", "--data-dir", "/tmp/x", "--window", "1600x900"});
    ASSERT_FALSE(r.exit) << r.output;
    EXPECT_TRUE(r.options.headless);
    EXPECT_EQ(r.options.frames, 120);
    EXPECT_EQ(r.options.seed, 42u);
    EXPECT_EQ(r.options.dataDir, "/tmp/x");
    EXPECT_EQ(r.options.windowWidth, 1600);
    EXPECT_EQ(r.options.windowHeight, 900);
}

TEST(AppOptions, HelpAndVersionExitCleanly) {
    for (const char* flag : {"--help", "-h", "--version", "-v"}) {
        auto r = Parse({flag});
        EXPECT_TRUE(r.exit) << flag;
        EXPECT_EQ(r.exitCode, 0) << flag;
        EXPECT_FALSE(r.output.empty()) << flag;
    }
    EXPECT_NE(Parse({"--version"}).output.find(rb::app::Version()), std::string::npos);
}

TEST(AppOptions, BadInputIsAClearErrorNotACrash) {
    struct Case {
        std::vector<std::string> args;
        const char* mentions;
    };
    // "10x10" has the right form but is still refused, so the size itself is checked as well as
    // the pattern.
    const Case cases[] = {
        {{"--bogus"}, "--bogus"},
        {{"--frames", "many"}, "frames"},
        {{"--frames", "-5"}, "frames"},
        {{"--window", "wide"}, "WxH"},
        {{"--window", "10x10"}, "WxH"},
        {{"--ads", "popups"}, "ads"},
    };
    for (const auto& c : cases) {
        auto r = Parse(c.args);
        EXPECT_TRUE(r.exit) << c.args[0];
        // Help and errors both set exit; the code tells them apart, zero for help and non-zero
        // here.
        EXPECT_NE(r.exitCode, 0) << c.args[0];
        EXPECT_NE(r.output.find(c.mentions), std::string::npos) << r.output;
    }
}

TEST(AppOptions, HelpNamesTheProgramAndPlainNumbers) {
    const std::string help = Parse({"--help"}).output;
    EXPECT_NE(help.find("Usage: rollbound [OPTIONS]"), std::string::npos) << help;
    EXPECT_NE(help.find("--frames N "), std::string::npos) << help;
    EXPECT_EQ(help.find("INT:INT"), std::string::npos) << help;
}

TEST(AppOptions, AnUnknownSceneListsTheScenesThereAre) {
    // The last argument is the number of levels: 3 becomes "Level 1 to Level 3", while 1 becomes
    // plain "Level 1" with no range.
    EXPECT_EQ(rb::app::UnknownSceneMessage("Nope", {"Splash", "Menu"}, 3),
              "rollbound: no scene named 'Nope'; the scenes are: Splash, Menu, Level 1 to Level 3\n");
    EXPECT_EQ(rb::app::UnknownSceneMessage("Level 9", {"Menu"}, 1),
              "rollbound: no scene named 'Level 9'; the scenes are: Menu, Level 1\n");
}

TEST(AppOptions, FilmStripShotsAreNumberedBesideTheLastOne) {
    EXPECT_EQ(Parse({"--screenshot", "a.png", "--screenshot-every", "120"}).options.screenshotEvery, 120);
    EXPECT_TRUE(Parse({"--screenshot-every", "0"}).exit) << "a strip needs a step of at least one frame";
    // The frame number is padded to six digits and goes before the extension. A dot in a folder
    // name is no extension, and ".png" alone counts as a bare name, so both of those get ".png"
    // added.
    EXPECT_EQ(rb::app::NumberedScreenshot("shots/run.png", 120), "shots/run-000120.png");
    EXPECT_EQ(rb::app::NumberedScreenshot("shots.d/run", 7), "shots.d/run-000007.png");
    EXPECT_EQ(rb::app::NumberedScreenshot(".png", 1), ".png-000001.png");
}

TEST(DataDir, MadeWhenMissingAndRefusedWhenImpossible) {
    namespace fs = std::filesystem;
    // The process id keeps runs at the same time apart, and "nested" means two missing folders
    // have to be made.
    fs::path dir = fs::temp_directory_path() / ("rb-data-" + std::to_string(::getpid())) / "nested";
    fs::remove_all(dir.parent_path());
    std::string error;
    // Success returns the path; failure returns an empty string and puts the reason into error.
    EXPECT_EQ(rb::app::PrepareDataDir(dir.string(), error), dir.string());
    EXPECT_TRUE(fs::is_directory(dir));
    fs::remove_all(dir.parent_path());

    // A path below a regular file can never become a folder.
    fs::path file = fs::temp_directory_path() / ("rb-file-" + std::to_string(::getpid()));
    { FILE* f = std::fopen(file.c_str(), "w"); ASSERT_NE(f, nullptr); std::fclose(f); }
    error.clear();
    EXPECT_EQ(rb::app::PrepareDataDir((file / "sub").string(), error), "");
    EXPECT_NE(error.find("cannot make the data folder"), std::string::npos) << error;
    fs::remove(file);
}

TEST(WindowPrefs, TheWindowComesBackAsItWasLeftUnlessTheCommandLineSaysOtherwise) {
    using rb::app::ChooseWindow;
    rb::app::ForgetWindow();
    // Size and fullscreen are settled separately: "--window" replaces the stored 1600x900 but
    // keeps the stored fullscreen.
    struct Case {
        const char* what;
        std::vector<std::string> args;
        int width, height;
        bool fullscreen;
    } cases[] = {
        {"as it was left", {}, 1600, 900, true},
        {"--window wins", {"--window", "1024x600"}, 1024, 600, true},
        {"--reset-video forgets", {"--reset-video"}, 1280, 720, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Stored again for each row, so that no row depends on what the one before it left behind.
        rb::app::RememberWindowSize(1600, 900);
        rb::app::RememberWindowSize(10, 10);  // not a window size: kept out
        rb::app::RememberFullscreen(true);
        const auto chosen = ChooseWindow(Parse(c.args).options);
        EXPECT_EQ(chosen.width, c.width);
        EXPECT_EQ(chosen.height, c.height);
        EXPECT_EQ(chosen.fullscreen, c.fullscreen);
    }
    // Clears the stored values, so the checks below see the defaults and later tests start without
    // them.
    rb::app::ForgetWindow();
    EXPECT_EQ(ChooseWindow(Parse({}).options).width, 1280) << "nothing stored: the default";
    EXPECT_TRUE(ChooseWindow(Parse({"--fullscreen"}).options).fullscreen);
}
