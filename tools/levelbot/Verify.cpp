/*
 * Starts the game as a child process on a replay, in a temporary data folder, and judges the run
 * by its exit status and the files it left there. Both public functions make the folder, hand it
 * to RunGame and finish with it before it is deleted at the end of their scope. VerifyReplay takes
 * the win from the analytics lines first and only then looks up the stars in the save.
 */
#include "Verify.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/level/LevelLoader.h"

extern char** environ;

namespace rb::levelbot {

namespace fs = std::filesystem;

namespace {

// Owns the folder of one run and deletes it with its contents on leaving scope. An empty path
// means none could be made, which callers test before use.
struct TempDir {
    std::string path;
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "levelbot-XXXXXX").string();
        if (mkdtemp(pattern.data())) path = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        if (!path.empty()) fs::remove_all(path, ec);
    }
};

// Runs the game and waits for it; its output goes to `log`.
bool RunGame(const VerifyOptions& o, const std::vector<std::string>& extra, const std::string& dataDir, std::string& error) {
    std::vector<std::string> args = {o.exe, "--headless", "--replay", o.replay, "--data-dir", dataDir};
    args.insert(args.end(), extra.begin(), extra.end());
    std::vector<std::string> env = {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"};
    const fs::path folder = fs::path(o.mapPath).parent_path();
    std::error_code ec;
    // If the two folders cannot be compared, equivalent yields false and the map's own folder is
    // passed on.
    if (!fs::equivalent(folder, game::LevelLoader::LevelFolder(), ec)) env.push_back("ROLLBOUND_LEVELS_DIR=" + folder.string());
    for (char** e = environ; *e; ++e) {
        const std::string kv = *e;
        const std::string key = kv.substr(0, kv.find('='));
        // Inherited values of these four are dropped, so the ones set above are not doubled and
        // folders from the caller's environment do not leak into this run.
        if (key != "SDL_VIDEODRIVER" && key != "SDL_AUDIODRIVER" && key != "ROLLBOUND_LEVELS_DIR" && key != "ROLLBOUND_DATA_DIR")
            env.push_back(kv);
    }
    std::vector<char*> argv, envp;
    // argv and envp point into the strings of args and env, so neither vector may change before
    // the spawn.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    const std::string log = dataDir + "/game.out";
    posix_spawn_file_actions_addopen(&files, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Must follow the open: descriptor 2 copies what 1 is at that moment, so both streams land in
    // the log.
    posix_spawn_file_actions_adddup2(&files, 1, 2);
    pid_t pid = 0;
    const int failed = posix_spawn(&pid, o.exe.c_str(), &files, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&files);
    if (failed) {
        error = "cannot start " + o.exe + ": " + std::strerror(failed);
        return false;
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::ifstream in(log);
        std::string line, last;
        while (std::getline(in, line)) last = line;
        error = o.exe + " failed: " + last;
        return false;
    }
    return true;
}

}  // namespace

VerifyResult VerifyReplay(const VerifyOptions& o, int frames) {
    VerifyResult r;
    TempDir dir;
    if (dir.path.empty()) {
        r.error = "no temporary folder";
        return r;
    }
    if (!RunGame(o, {"--frames", std::to_string(frames)}, dir.path, r.error)) return r;
    const std::string wanted = "lv_" + std::to_string(o.level);
    std::ifstream analytics(dir.path + "/analytics.jsonl");
    for (std::string line; std::getline(analytics, line);) {
        // Parsing without exceptions turns a broken line into a discarded value, which is no
        // object and so is skipped.
        const auto j = nlohmann::json::parse(line, nullptr, false);
        if (j.is_object() && j.value("event", "") == "level_complete" && j.contains("params") &&
            j["params"].value("level", "") == wanted)
            r.won = true;
    }
    if (!r.won) {
        r.error = "no level_complete for " + wanted + " in " + std::to_string(frames) + " frames";
        return r;
    }
    // The record keeps, per star count, the levels won with it.
    std::ifstream saveFile(dir.path + "/ball_data_t1.save");
    const auto save = nlohmann::json::parse(saveFile, nullptr, false);
    // From here on won stays true even when an error is returned with 0 stars.
    if (!save.is_object() || !save.contains("data") || !save["data"].contains("stars") || !save["data"]["stars"].is_object()) {
        r.error = "the save holds no stars";
        return r;
    }
    // With {"1": [7], "3": [7, 9]} level 7 gets 3: the highest count that lists it is taken, and 0
    // stays if none does.
    for (const auto& [count, levels] : save["data"]["stars"].items())
        if (levels.is_array())
            for (const auto& l : levels)
                if (l.is_number_integer() && l.get<int>() == o.level) r.stars = std::max(r.stars, std::atoi(count.c_str()));
    return r;
}

bool Screenshot(const VerifyOptions& o, int frames, const std::string& png, std::string& error) {
    TempDir dir;
    if (dir.path.empty()) {
        error = "no temporary folder";
        return false;
    }
    // Frame 0 is raised to 1. The picture goes to the caller's path, since the temporary folder is
    // gone on return.
    return RunGame(o, {"--frames", std::to_string(std::max(frames, 1)), "--screenshot", fs::absolute(png).string()}, dir.path, error);
}

}  // namespace rb::levelbot
