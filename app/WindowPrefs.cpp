/*
 * Keeps the window's size and full-screen flag in PlayerPrefs, with one range check for sizes both
 * written and read.
 */
#include "app/WindowPrefs.h"

#include "engine/platform/PlayerPrefs.h"

namespace rb::app {

using platform::PlayerPrefs;

namespace {
constexpr int kMinWidth = 320, kMinHeight = 180, kMaxSide = 16384;  // as --window accepts

bool Sane(int width, int height) {
    return width >= kMinWidth && height >= kMinHeight && width <= kMaxSide && height <= kMaxSide;
}
}  // namespace

WindowChoice ChooseWindow(const AppOptions& options) {
    // Comes before the reads below, so they find nothing stored.
    if (options.resetVideo) ForgetWindow();
    WindowChoice c;
    // A missing key reads as 0, which fails the check, so 1920 stored without a height still gives
    // 1280x720.
    const int w = PlayerPrefs::GetInt(kWindowWidthKey, 0), h = PlayerPrefs::GetInt(kWindowHeightKey, 0);
    if (Sane(w, h)) {
        c.width = w;
        c.height = h;
    }
    c.fullscreen = PlayerPrefs::GetInt(kFullscreenKey, 0) == 1;
    if (options.windowGiven) {
        c.width = options.windowWidth;
        c.height = options.windowHeight;
    }
    // The option can only turn full screen on; without it a stored 1 stands.
    if (options.fullscreen && !options.resetVideo) c.fullscreen = true;
    return c;
}

void RememberWindowSize(int width, int height) {
    // A size out of range leaves the last stored pair as it was.
    if (!Sane(width, height)) return;
    PlayerPrefs::SetInt(kWindowWidthKey, width);
    PlayerPrefs::SetInt(kWindowHeightKey, height);
}

void RememberFullscreen(bool fullscreen) { PlayerPrefs::SetInt(kFullscreenKey, fullscreen ? 1 : 0); }

void ForgetWindow() {
    for (std::string_view key : {kWindowWidthKey, kWindowHeightKey, kFullscreenKey}) PlayerPrefs::DeleteKey(key);
}

}  // namespace rb::app
