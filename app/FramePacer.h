#pragma once
// How long the main loop lets a frame last. Headless runs never wait: tests, replays and
// benchmarks go as fast as they can. A deterministic run in a window (a replay, a seed) shows its
// frames at the game's frame rate, as someone watching expects. Otherwise, with vsync, presenting
// waits for the display, at whatever rate it refreshes; a frame that comes back far sooner than
// the refresh means the display did not hold it (a virtual display), and the loop waits out the
// rest itself. Without vsync the loop sleeps to the target frame rate instead of spinning.
#include <chrono>

namespace rb::app {

struct PacingFacts {
    bool window = true;
    bool deterministic = false;
    double frameTime = 1.0 / 60.0;  // s, of a deterministic frame
    bool vsync = false;             // the renderer presents in step with the display
    int refreshHz = 0;              // the display's, 0 when unknown
    int targetFrameRate = 0;        // frames/s the game asks for, 0 or less for none
};

// The shortest a frame may last, in seconds; 0 for no wait at all.
double FrameInterval(const PacingFacts& facts);
// Whether a frame that took `frameSeconds` still waits out the interval itself (with vsync only
// when the display did not hold the frame).
bool LoopWaits(const PacingFacts& facts, double frameSeconds);

// Keeps the deadlines of a paced loop: one interval after the last, so waits do not drift, and
// never more than one interval behind the clock, so a slow frame is not made up by a burst.
class FrameDeadline {
public:
    using Clock = std::chrono::steady_clock;
    // The time to sleep until after a frame that started at `start`.
    Clock::time_point Next(Clock::time_point start, double intervalSeconds);

private:
    Clock::time_point next_{};
};

}  // namespace rb::app
