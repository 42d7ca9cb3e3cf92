/*
 * Fits a fixed-size reference canvas into the window, centred and undistorted, and converts points
 * both ways. Window y runs down and canvas y runs up, hence the flip.
 */
#include "engine/input/CanvasViewport.h"

namespace rb {

float CanvasViewport::Scale() const {
    if (windowWidth <= 0 || windowHeight <= 0) return 1.0f;  // a minimised window: keep the maths finite
    // The smaller ratio keeps the whole canvas visible: a window twice as wide but equally high
    // gives 1, with half a canvas width spare on each side.
    return std::min(windowWidth / kReferenceWidth, windowHeight / kReferenceHeight);
}

Vector2 CanvasViewport::Offset() const {
    float s = Scale();
    return {(windowWidth - kReferenceWidth * s) * 0.5f, (windowHeight - kReferenceHeight * s) * 0.5f};
}

Vector2 CanvasViewport::WindowToCanvas(Vector2 windowPixel) const {
    float s = Scale();
    Vector2 o = Offset();
    return {(windowPixel.x - o.x) / s, kReferenceHeight - (windowPixel.y - o.y) / s};
}

Vector2 CanvasViewport::CanvasToWindow(Vector2 canvasPoint) const {
    float s = Scale();
    Vector2 o = Offset();
    return {canvasPoint.x * s + o.x, (kReferenceHeight - canvasPoint.y) * s + o.y};
}

Vector2 CanvasViewport::NormalizedToCanvas(Vector2 normalized) const {
    return WindowToCanvas({normalized.x * windowWidth, normalized.y * windowHeight});
}

}  // namespace rb
