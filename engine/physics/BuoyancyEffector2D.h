#pragma once
// A fluid area: put it on an object with a trigger collider. Each step, every dynamic body
// that overlaps the trigger is pushed against gravity by the weight of the fluid it displaces
// below the surface level, and its motion is damped by how much of it is submerged. Water,
// wind columns and lifts use it.
#include "engine/core/Component.h"

namespace rb {

class PhysicsWorld2D;
namespace detail {
struct WorldImpl;
}

class BuoyancyEffector2D final : public Component {
public:
    float surfaceLevel = 0.0f;   // object-local y of the surface (scaled with the object)
    float density = 2.0f;        // mass per square unit; a body of mass 1 and area 1 floats half under
    float linearDrag = 1.0f;     // 1/s, at full submersion
    float angularDrag = 1.0f;    // 1/s, at full submersion

    // World y of the surface line.
    float SurfaceWorldY() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend struct detail::WorldImpl;
    PhysicsWorld2D* world_ = nullptr;
};

}  // namespace rb
