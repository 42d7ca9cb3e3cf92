#include "app/FramePacer.h"

#include <algorithm>

namespace rb::app {
namespace {
constexpr int kFallbackRefreshHz = 60;
// A frame shorter than this share of the refresh was not held by the display.
constexpr double kHeldShare = 0.5;
}  // namespace

double FrameInterval(const PacingFacts& f) {
    if (!f.window) return 0.0;
    if (f.deterministic) return f.frameTime > 0 ? f.frameTime : 0.0;
    const double target = f.targetFrameRate > 0 ? 1.0 / f.targetFrameRate : 0.0;
    const double refresh = 1.0 / (f.refreshHz > 0 ? f.refreshHz : kFallbackRefreshHz);
    if (f.vsync) return std::max(refresh, target);
    return target > 0 ? target : refresh;
}

bool LoopWaits(const PacingFacts& f, double frameSeconds) {
    const double interval = FrameInterval(f);
    if (interval <= 0) return false;
    if (f.deterministic || !f.vsync) return true;
    const double refresh = 1.0 / (f.refreshHz > 0 ? f.refreshHz : kFallbackRefreshHz);
    // A target below the refresh rate is the loop's to keep; otherwise only a display that did
    // not hold the frame leaves the wait to the loop.
    return interval > refresh * 1.01 || frameSeconds < refresh * kHeldShare;
}

FrameDeadline::Clock::time_point FrameDeadline::Next(Clock::time_point start, double intervalSeconds) {
    const auto interval = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(intervalSeconds));
    next_ += interval;
    if (next_ < start) next_ = start + interval;  // more than an interval behind: afresh from this frame
    return next_;
}

}  // namespace rb::app
