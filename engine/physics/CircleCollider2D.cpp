#include "engine/physics/CircleCollider2D.h"

#include <cmath>

namespace rb {

void CircleCollider2D::SetRadius(float radius) {
    // A zero or negative radius would make a shape Box2D cannot hold.
    float safe = std::isfinite(radius) ? std::max(radius, 1e-4f) : 0.5f;
    if (safe == radius_) return;
    radius_ = safe;
    GeometryChanged();
}

Collider2D::LocalShape CircleCollider2D::Shape() const {
    LocalShape s;
    s.circle = true;
    s.center = offset();
    s.radius = radius_;
    return s;
}

}  // namespace rb
