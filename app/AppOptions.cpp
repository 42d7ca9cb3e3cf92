/*
 * Turns the argument list into an AppOptions with CLI11, then fills the folders left empty from
 * the environment. ParseOptions collects help, version and error text in string streams and hands
 * it back with an exit code, so the caller does the printing and leaving. Two helpers work apart
 * from parsing: one names film-strip images, the other words the message for an unknown scene.
 */
#include "app/AppOptions.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace rb::app {

const char* Version() { return RB_VERSION; }

namespace {
// Accepts a width, one x or X, and a height. stoi stops quietly at the first odd character, so
// `used` must equal the full length of each part: "1280x720" passes, while "1280x720p" fails
// because 3 of 4 characters were used. An empty part or an overflow throws and counts as false. w
// may already be changed when this returns false.
bool ParseGeometry(const std::string& text, int& w, int& h) {
    auto x = text.find_first_of("xX");
    if (x == std::string::npos) return false;
    try {
        size_t used = 0;
        w = std::stoi(text.substr(0, x), &used);
        if (used != x) return false;
        std::string rest = text.substr(x + 1);
        h = std::stoi(rest, &used);
        if (used != rest.size()) return false;
    } catch (...) {
        return false;
    }
    return w >= 320 && h >= 180 && w <= 16384 && h <= 16384;
}
}  // namespace

ParseResult ParseOptions(const std::vector<std::string>& args) {
    ParseResult result;
    AppOptions& o = result.options;
    CLI::App cli{"Rollbound: roll, jump and stomp through the levels.", "rollbound"};
    cli.set_version_flag("-v,--version", std::string("rollbound ") + Version());
    cli.add_flag("--headless", o.headless, "Run with no window and no sound device");
    // -1 lies outside the accepted range, so it can only mean the flag was not given; --frames 0
    // is a real request and does reach the options.
    int frames = -1;
    cli.add_option("--frames", frames, "Run this many frames (0 to 100000000) and exit")
        ->type_name("N")
        ->check(CLI::Range(0, 100'000'000).description(""));
    double seconds = -1;
    cli.add_option("--seconds", seconds, "Run this many seconds (wall clock) and exit")
        ->type_name("S")
        ->check(CLI::Range(0.0, 1e7).description(""));
    cli.add_option("--memory-every", o.memoryEverySeconds, "Log the resident memory every S seconds")
        ->type_name("S")
        ->check(CLI::Range(0.0, 1e7).description(""));
    uint64_t seed = 0;
    auto* seedOpt = cli.add_option("--seed", seed, "Deterministic run: fixed frame time and this random seed");
    uint64_t randomPlay = 0;
    auto* randomPlayOpt = cli.add_option("--random-play", randomPlay,
                                         "Deterministic run played by random input from this seed, tapping what is on screen")
                              ->type_name("SEED");
    cli.add_option("--data-dir", o.dataDir, "Folder for saves, preferences and logs (env ROLLBOUND_DATA_DIR)");
    cli.add_option("--assets", o.assets, "Folder holding the game's content/ and assets/ (env ROLLBOUND_ASSETS)")
        ->type_name("DIR");
    cli.add_option("--map", o.map, "Play this Tiled map (.tmj) alone; the save is read, never written")
        ->type_name("FILE");
    cli.add_flag("--verbose", o.verbose, "Log debug lines too");
    cli.add_flag("-f,--fullscreen", o.fullscreen, "Start in full screen");
    std::string geometry;
    cli.add_option("-w,--window,--geometry", geometry, "Window size as WxH, e.g. 1280x720");
    cli.add_option("--screenshot", o.screenshot, "Write a PNG of the last frame to this file");
    cli.add_option("--screenshot-every", o.screenshotEvery,
                   "With --screenshot, also write NAME-FRAME.png every N frames (a film strip of a run)")
        ->type_name("N")
        ->check(CLI::Range(1, 1'000'000).description(""));
    cli.add_option("--replay", o.replay, "Play back an input replay file");
    cli.add_option("--record", o.record, "Record input to a replay file");
    cli.add_option("--scene", o.scene, "Start in this scene (by name)");
    cli.add_option("--ads", o.ads, "Advertising client")->check(CLI::IsMember({"editor", "sdk"}));
    cli.add_flag("--reset-video", o.resetVideo, "Go back to the default video settings");

    // CLI11 reads a vector of arguments from its back, hence the reversed copy. The program name
    // comes first in args and so last here, where it is popped: {"rollbound", "--frames", "10"}
    // becomes {"10", "--frames"}.
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    if (!reversed.empty()) reversed.pop_back();  // program name
    std::ostringstream out, err;
    try {
        cli.parse(reversed);
    } catch (const CLI::ParseError& e) {
        result.exit = true;
        // Help and version also arrive as a ParseError, with code 0. CLI11's various failure codes
        // are folded into 2, the same code a bad window size gives.
        result.exitCode = cli.exit(e, out, err) == 0 ? 0 : 2;
        result.output = out.str() + err.str();
        return result;
    }
    if (frames >= 0) o.frames = frames;
    if (seconds >= 0) o.seconds = seconds;
    // Any 64-bit value is a valid seed, zero included, so the count of uses tells whether the flag
    // was given.
    if (seedOpt->count() > 0) o.seed = seed;
    if (randomPlayOpt->count() > 0) o.randomPlay = randomPlay;
    o.windowGiven = !geometry.empty();
    if (!geometry.empty() && !ParseGeometry(geometry, o.windowWidth, o.windowHeight)) {
        result.exit = true;
        result.exitCode = 2;
        result.output = "rollbound: --window wants WxH between 320x180 and 16384x16384, got '" + geometry +
                        "'\nRun 'rollbound --help' to see the options.\n";
        return result;
    }
    // The environment is read after parsing, so a folder named on the command line wins over the
    // variable.
    if (o.dataDir.empty())
        if (const char* env = std::getenv("ROLLBOUND_DATA_DIR")) o.dataDir = env;
    if (o.assets.empty())
        if (const char* env = std::getenv("ROLLBOUND_ASSETS")) o.assets = env;
    return result;
}

std::string NumberedScreenshot(const std::string& path, int frame) {
    char number[16];
    // Pads to six digits so names sort by frame; the buffer still has room for the longest int
    // with its sign.
    std::snprintf(number, sizeof number, "-%06d", frame);
    const auto slash = path.find_last_of('/');
    const auto dot = path.find_last_of('.');
    // A dot counts as an extension only after at least one character of the file name. For
    // "shots.v2/run" the last dot is in the folder, so frame 120 gives "shots.v2/run-000120.png";
    // a name that starts with its only dot is treated the same way.
    const bool hasExtension = dot != std::string::npos && dot > (slash == std::string::npos ? 0 : slash + 1);
    if (!hasExtension) return path + number + ".png";
    return path.substr(0, dot) + number + path.substr(dot);
}

std::string UnknownSceneMessage(const std::string& name, const std::vector<std::string>& scenes, int shippedLevels) {
    std::string list;
    for (const std::string& scene : scenes) list += (list.empty() ? "" : ", ") + scene;
    // Numbered levels are shown as a range after the named scenes: "Title" with 3 levels gives
    // "Title, Level 1 to Level 3", and with 1 level just "Title, Level 1".
    if (shippedLevels > 0)
        list += (list.empty() ? "" : ", ") + std::string("Level 1") +
                (shippedLevels > 1 ? " to Level " + std::to_string(shippedLevels) : std::string());
    return "rollbound: no scene named '" + name + "'; the scenes are: " + list + "\n";
}

}  // namespace rb::app
