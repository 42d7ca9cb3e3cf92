#pragma once
// Fits the 1280x720 canvas into a window of any size: uniform scale, centred, bars on the long side.
#include "engine/core/Math.h"

namespace rb {

struct Letterbox {
    float scale = 1;          // window px per canvas unit
    int x = 0, y = 0;         // px: top-left of the picture in the window
    int width = 1280, height = 720;  // px: size of the picture

    static Letterbox Fit(int windowWidth, int windowHeight, float canvasWidth = 1280, float canvasHeight = 720);
    // Canvas point (origin bottom-left, y up) to window pixel (origin top-left, y down).
    Vector2 CanvasToWindow(Vector2 canvas) const;
    Vector2 WindowToCanvas(Vector2 window) const;
};

}  // namespace rb
