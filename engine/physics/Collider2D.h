#pragma once
// Base of the 2D colliders. A collider's layer is its object's layer and its tag the object's
// tag. It belongs to the Rigidbody2D on its object or the nearest one above it; with none it
// is a static collider. Disabling it, or deactivating its object, ends its contacts at once:
// the exit callbacks run then, while both sides still exist (components that just went
// inactive hear nothing, as they hear nothing else).
#include <array>
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"

class b2Body;
class b2Fixture;

namespace rb {

class Rigidbody2D;
class BuoyancyEffector2D;
class PhysicsWorld2D;
namespace detail {
struct WorldImpl;
class ContactFilter;
}

class Collider2D : public Component {
public:
    ~Collider2D() override;

    bool isTrigger() const { return isTrigger_; }
    // A trigger reports overlaps and does not push. Switching it ends the contacts of the old
    // kind (exit) and starts those of the new kind on the next step (enter).
    void SetTrigger(bool trigger);
    Vector2 offset() const { return offset_; }  // object-local units
    void SetOffset(Vector2 offset);
    float friction() const { return friction_; }
    void SetFriction(float friction);
    float bounciness() const { return bounciness_; }
    void SetBounciness(float bounciness);

    Rigidbody2D* attachedRigidbody() const { return rigidbody_; }
    // World-space box around the shape; empty (zero size at the object's position) while the
    // collider takes no part in physics.
    Rect bounds() const;
    // The point of the shape nearest to worldPoint; worldPoint itself when it lies inside.
    // Returns worldPoint unchanged while the collider takes no part in physics.
    Vector2 ClosestPoint(Vector2 worldPoint) const;
    bool OverlapPoint(Vector2 worldPoint) const;
    // Whether the collider is in the world now (enabled, active and not yet destroyed).
    bool isInWorld() const { return fixture_ != nullptr; }
    // Order in which colliders first joined a world (0 before that); ties in queries go by it.
    uint32_t instanceOrder() const { return id_; }

    void OnEnable() final;
    void OnDisable() final;

protected:
    Collider2D();
    // The shape in the object's local units, before the object's transform.
    struct LocalShape {
        bool circle = false;
        Vector2 center;                 // circle
        float radius = 0.0f;            // circle
        std::array<Vector2, 4> corners; // box, counter-clockwise
    };
    virtual LocalShape Shape() const = 0;
    // Subclasses call this when their size changes.
    void GeometryChanged();

private:
    friend struct detail::WorldImpl;
    friend class detail::ContactFilter;
    friend class Rigidbody2D;
    friend class BuoyancyEffector2D;

    Vector2 offset_;
    bool isTrigger_ = false;
    float friction_;
    float bounciness_;

    PhysicsWorld2D* world_ = nullptr;
    b2Fixture* fixture_ = nullptr;
    b2Body* staticBody_ = nullptr;     // our own body when no Rigidbody2D holds us
    Rigidbody2D* rigidbody_ = nullptr;
    BuoyancyEffector2D* effector_ = nullptr;
    uint32_t id_ = 0;
    uint64_t signature_ = 0;           // the transform chain as it was when the shape was built
    Affine2 shapeMatrix_;              // object-local -> body frame, as the shape was built
    int filterLayer_ = 0;               // the layer Box2D's filter last saw
    uint64_t filterVersion_ = 0;
    int32_t registryIndex_ = -1;
};

}  // namespace rb
