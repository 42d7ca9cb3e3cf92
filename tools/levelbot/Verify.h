#pragma once
// Plays a replay with the game's own executable, headless in a fresh data folder, and reads the
// result the game recorded: whether the level was won and with how many stars.
#include <string>

namespace rb::levelbot {

struct VerifyOptions {
    std::string exe;
    std::string replay;
    std::string mapPath;  // a map outside the shipped folder is reached through ROLLBOUND_LEVELS_DIR
    int level = 1;
};

struct VerifyResult {
    bool won = false;
    int stars = 0;
    std::string error;
};

VerifyResult VerifyReplay(const VerifyOptions& o, int frames);
// The game's picture after `frames` frames of the replay.
bool Screenshot(const VerifyOptions& o, int frames, const std::string& png, std::string& error);

}  // namespace rb::levelbot
