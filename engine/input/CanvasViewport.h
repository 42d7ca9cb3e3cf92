#pragma once
// Maps window pixels to canvas coordinates: the 1280x720 reference canvas is scaled to fit the
// window, centred, with bars on the long side (letterbox), and y turned to point up.
#include "engine/core/Math.h"

namespace rb {

struct CanvasViewport {
    static constexpr float kReferenceWidth = 1280.0f;
    static constexpr float kReferenceHeight = 720.0f;

    float windowWidth = kReferenceWidth;    // px
    float windowHeight = kReferenceHeight;  // px

    // Canvas units per window pixel is 1 / Scale().
    float Scale() const;
    // Window pixel of the canvas' left and top edge.
    Vector2 Offset() const;
    // Window pixel (origin top left, y down) to canvas point (origin bottom left, y up).
    Vector2 WindowToCanvas(Vector2 windowPixel) const;
    Vector2 CanvasToWindow(Vector2 canvasPoint) const;
    // Normalised window position (0..1 each way, as touch events give it) to canvas point.
    Vector2 NormalizedToCanvas(Vector2 normalized) const;
};

}  // namespace rb
