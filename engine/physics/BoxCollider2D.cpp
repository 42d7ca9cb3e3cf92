#include "engine/physics/BoxCollider2D.h"

#include <cmath>

namespace rb {

void BoxCollider2D::SetSize(Vector2 size) {
    // Degenerate boxes are kept just thick enough for Box2D to hold them.
    auto safe = [](float v) { return std::isfinite(v) ? std::max(std::fabs(v), 1e-3f) : 1.0f; };
    Vector2 next{safe(size.x), safe(size.y)};
    if (next == size_) return;
    size_ = next;
    GeometryChanged();
}

Collider2D::LocalShape BoxCollider2D::Shape() const {
    LocalShape s;
    Vector2 h = size_ * 0.5f;
    Vector2 c = offset();
    s.corners = {Vector2{c.x - h.x, c.y - h.y}, Vector2{c.x + h.x, c.y - h.y}, Vector2{c.x + h.x, c.y + h.y},
                 Vector2{c.x - h.x, c.y + h.y}};
    return s;
}

}  // namespace rb
