#pragma once
// The window a player left is the window they get back: its size and full screen are kept as
// player preferences, and the command line, when it names either, wins for that run.
#include <string_view>

#include "app/AppOptions.h"

namespace rb::app {

struct WindowChoice {
    int width = 1280, height = 720;  // px
    bool fullscreen = false;
};

inline constexpr std::string_view kWindowWidthKey = "window_width";
inline constexpr std::string_view kWindowHeightKey = "window_height";
inline constexpr std::string_view kFullscreenKey = "window_fullscreen";

// What to open: --window and --fullscreen first, then the stored choice, then the defaults.
// --reset-video forgets the stored choice first. A stored size out of range is ignored.
WindowChoice ChooseWindow(const AppOptions& options);
void RememberWindowSize(int width, int height);
void RememberFullscreen(bool fullscreen);
void ForgetWindow();

}  // namespace rb::app
