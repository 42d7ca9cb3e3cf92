#pragma once
// Random play for soak runs. Like a restless player it holds and lets go of the game's buttons,
// pauses and backs out, taps anywhere, loses focus, and above all taps what the interface shows
// on top: so popups open and close, levels are finished, left and entered again, instead of a
// run sitting for minutes behind the first popup a stray tap opened. Everything goes through the
// input system as a device would, so a recording of the run replays it exactly.
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace rb {
class Engine;
class InputSystem;
enum class Key;
}  // namespace rb

namespace rb::app {

class RandomPlayer {
public:
    // Objects named in `untouched` are never tapped on purpose (a button that ends the run).
    RandomPlayer(Engine& engine, InputSystem& input, uint64_t seed, std::vector<std::string> untouched = {});

    // Call before each frame: decides what the player does next from what the last frame showed.
    void Step();

    // Canvas points (1280x720, y up) of the interface's tappable things that are on top where
    // they would be tapped: the middle of each, reachable by a finger now.
    static std::vector<Vector2> TappableNow(Engine& engine, const std::vector<std::string>& untouched = {});

    // What it has done so far, for tests and the soak's log.
    int uiTaps() const { return uiTaps_; }

private:
    void Tap(Vector2 point, int holdFrames);
    void ToggleKey(Key key);

    Engine* engine_;
    InputSystem* input_;
    std::mt19937_64 random_;
    std::vector<std::string> untouched_;
    int wait_ = 1;  // frames until the next decision
    std::optional<Vector2> finger_;
    int fingerFrames_ = 0;
    std::vector<Key> held_;
    int uiTaps_ = 0;
};

}  // namespace rb::app
