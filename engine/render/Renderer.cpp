#include "engine/render/Renderer.h"

namespace rb {

bool Renderer::SetVisible(bool visible) {
    if (visible_ == visible) return false;
    visible_ = visible;
    return true;
}

// A renderer that stops drawing is seen by nobody; it becomes visible again from the next frame
// it is drawn in view. The object's components are not told here: the disable may be part of a
// destruction, and waking behaviour then is what the lifecycle forbids.
void Renderer::OnDisable() { visible_ = false; }

Color Renderer::Tint(Color own) const {
    if (!block_.color) return own;
    const Color& o = *block_.color;
    return {own.r * o.r, own.g * o.g, own.b * o.b, own.a * o.a};
}

}  // namespace rb
