#pragma once
// The way a menu button starts a level: the button sound, the offline rule (past the allowed
// number of levels offline the no-internet popup opens instead), then the screen's exit
// transition, and at its end the level scene. One launch at a time: taps while the screen is
// already closing are ignored, so a level is never loaded twice.
#include <cstdint>
#include <functional>

namespace rb::game {

class LevelLaunch {
public:
    enum class Result { Started, NoInternet, AlreadyStarted };

    // `level` is asked when the transition has ended, so it sees the progress of that moment.
    Result Start(std::function<int32_t()> level);
    bool pending() const { return pending_; }

private:
    bool pending_ = false;
};

}  // namespace rb::game
