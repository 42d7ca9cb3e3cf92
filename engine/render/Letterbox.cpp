/*
 * Computes where the canvas sits in a window and maps points both ways. Fit must run first, since
 * both mappings use its scale and offsets.
 */
#include "engine/render/Letterbox.h"

#include <cmath>

namespace rb {

Letterbox Letterbox::Fit(int windowWidth, int windowHeight, float canvasWidth, float canvasHeight) {
    Letterbox lb;
    if (windowWidth <= 0 || windowHeight <= 0 || canvasWidth <= 0 || canvasHeight <= 0) {
        // Scale 0 marks a picture with no area; WindowToCanvas tests for it before dividing.
        lb.scale = 0;
        lb.width = lb.height = 0;
        return lb;
    }
    // The tighter axis decides: 1280x720 in a 1000x1000 window gives 0.78125, a 1000x563 picture
    // and y = 218.
    lb.scale = std::min(windowWidth / canvasWidth, windowHeight / canvasHeight);
    lb.width = std::min(windowWidth, static_cast<int>(std::lround(canvasWidth * lb.scale)));
    lb.height = std::min(windowHeight, static_cast<int>(std::lround(canvasHeight * lb.scale)));
    lb.x = (windowWidth - lb.width) / 2;
    lb.y = (windowHeight - lb.height) / 2;
    return lb;
}

Vector2 Letterbox::CanvasToWindow(Vector2 canvas) const {
    return {x + canvas.x * scale, y + height - canvas.y * scale};
}

Vector2 Letterbox::WindowToCanvas(Vector2 window) const {
    if (scale <= 0) return {};
    return {(window.x - x) / scale, (y + height - window.y) / scale};
}

}  // namespace rb
