/*
 * Tells whether a body stands on ground by probing a single point below its circle collider.
 */
#include "game/enemies/BossParts.h"

#include "engine/core/GameObject.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace rb::game {
namespace {
constexpr float kGroundProbe = 0.1f;  // units under the body's circle
}

bool BodyOnGround(const Rigidbody2D& body, uint32_t mask) {
    float radius = 0;
    if (const auto* c = body.GetComponent<CircleCollider2D>()) radius = c->radius();
    const Vector2 p = body.position();
    // With radius 0.5 and the body at y 2, the point is at y 1.4.
    return Physics2D::OverlapPoint({p.x, p.y - (radius + kGroundProbe)}, mask) != nullptr;
}

}  // namespace rb::game
