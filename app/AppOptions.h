#pragma once
// What the command line asked for. Parse never exits the process: it reports what to print
// and the exit code, so tests can check every flag.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace rb::app {

struct AppOptions {
    bool headless = false;
    std::optional<int> frames;        // run this many frames, then exit
    std::optional<double> seconds;    // run this long (wall clock), then exit
    double memoryEverySeconds = 0;    // log resident memory this often (0: only at the end)
    std::optional<uint64_t> seed;     // deterministic run with this seed
    std::optional<uint64_t> randomPlay;  // random input from this seed (soak runs)
    std::string dataDir;              // empty: the platform's per-user folder
    std::string assets;               // empty: found beside the executable
    std::string map;                  // play this Tiled map alone, leaving the save untouched
    bool verbose = false;
    bool fullscreen = false;
    int windowWidth = 1280, windowHeight = 720;
    bool windowGiven = false;         // --window named a size
    std::string screenshot;           // PNG written after the last frame
    int screenshotEvery = 0;          // also a PNG every this many frames, NAME-FRAME.png beside it
    std::string replay;               // input replay to play back
    std::string record;               // input replay to record
    std::string scene;                // start in this scene instead of the first one
    std::string ads = "sdk";          // advertising client: "editor" or "sdk"
    bool resetVideo = false;
};

struct ParseResult {
    AppOptions options;
    bool exit = false;   // print `output` and leave with `exitCode`
    int exitCode = 0;
    std::string output;
};

ParseResult ParseOptions(const std::vector<std::string>& args);
// What --scene with a name no scene has prints: the names there are.
// "shots/run.png", 120 -> "shots/run-000120.png": film-strip names that sort by frame.
std::string NumberedScreenshot(const std::string& path, int frame);
std::string UnknownSceneMessage(const std::string& name, const std::vector<std::string>& scenes, int shippedLevels);
const char* Version();

}  // namespace rb::app
