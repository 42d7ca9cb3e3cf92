#pragma once
// One hit of a ray or shape cast.
#include "engine/core/Math.h"

namespace rb {

class Collider2D;
class Rigidbody2D;

struct RaycastHit2D {
    Collider2D* collider = nullptr;
    Rigidbody2D* rigidbody = nullptr;  // null for a static collider
    Vector2 point;                     // world units; where the cast first touches the collider
    Vector2 normal;                    // unit surface normal at point, facing the cast
    float distance = 0.0f;             // world units travelled along the direction
    float fraction = 0.0f;             // distance / the cast's length
};

// Whether a query reports trigger colliders.
enum class QueryTriggers { Hit, Ignore };

}  // namespace rb
