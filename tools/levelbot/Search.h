#pragma once
// The search: a beam over short chunks of input (hold right, left or nothing, with a jump
// pressed at a few timings or not), ranked by the scorer. The game is deterministic, so each
// run that is worth going on with lives on as a process paused at the end of its chunk, and its
// next chunks are fork()ed from it: every child continues from the exact state, copy-on-write,
// and reports back to the coordinator through a socket. No prefix is ever played twice, but for
// the checks that stretches of it play the same again.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Goals.h"
#include "LevelSim.h"

namespace rb::levelbot {

struct SearchOptions {
    std::string mapPath;
    int level = 1;
    Hints hints;
    int jobs = 4;           // chunks simulated at once
    int beam = 12;          // runs kept after each chunk
    int chunkFrames = 10;
    int maxFrames = 7200;   // of game time; 2 minutes
    int patience = 300;     // chunks without a better run before giving up
    int rebaseEvery = 25;   // chunks between replays of the beam from a shallow run (0: never)
    int checkEvery = 20;    // chunks between checks that a stretch of play is played the same again (0: never)
    // An earlier replay of the level whose start is played before the search begins (a level
    // grown at its end), up to fromFrame or until the ball reaches fromX, whichever comes first.
    std::string fromReplay;
    int fromFrame = 0;
    std::optional<float> fromX;
    std::string replayOut;  // written when solved; empty: not written
    std::string bestOut;    // the best run's replay when it fails; empty: not written
    std::function<void(const std::string&)> log;  // progress lines
};

struct SearchResult {
    bool solved = false;
    std::string error;  // the level could not be played at all
    Probe best;         // the solving run, or the best one reached
    Probe furthest;     // the run that got furthest to the right
    int starCount = 0;
    int64_t framesSimulated = 0;
    int64_t framesChecked = 0;  // of them, played again to check the game plays input the same way
    double seconds = 0;
    int replayFrames = 0;  // the header's frame limit of the written replay
    std::vector<Vector2> deaths;  // where runs of the beam died (at most a few)
};

SearchResult Search(const SearchOptions& options);

}  // namespace rb::levelbot
