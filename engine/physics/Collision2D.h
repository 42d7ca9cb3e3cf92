#pragma once
// What a contact callback receives. Seen from the receiving side: `collider` is the one that was
// touched (the incoming collider), `otherCollider` is the receiver's own. Pointers are valid for
// the duration of the callback only; keep a WeakRef to hold on to them.
#include <array>
#include <span>

#include "engine/core/Math.h"

namespace rb {

class Collider2D;
class Rigidbody2D;
class GameObject;
class Transform;

struct ContactPoint2D {
    Vector2 point;           // world units
    Vector2 normal;          // unit, points from the incoming collider into the receiver's
    float separation = 0.0f; // world units; negative while the shapes overlap
};

struct Collision2D {
    Collider2D* collider = nullptr;          // the incoming collider
    Collider2D* otherCollider = nullptr;     // the receiver's own collider
    Rigidbody2D* rigidbody = nullptr;        // the incoming collider's body; null for a static collider
    Rigidbody2D* otherRigidbody = nullptr;   // the receiver's body; null for a static collider
    GameObject* gameObject = nullptr;        // the incoming collider's object
    Transform* transform = nullptr;          // its transform
    // Velocity of the incoming side minus the receiver's, units/s; on enter it is taken before
    // the solver separated the two, so its size is the impact speed.
    Vector2 relativeVelocity;
    std::array<ContactPoint2D, 2> points{};
    int contactCount = 0;                    // 0 on exit

    std::span<const ContactPoint2D> contacts() const {
        return {points.data(), static_cast<size_t>(contactCount)};
    }
    ContactPoint2D GetContact(int index) const { return points[static_cast<size_t>(index)]; }
};

}  // namespace rb
