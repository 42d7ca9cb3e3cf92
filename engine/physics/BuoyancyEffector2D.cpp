/*
 * Links a fluid area to the physics world: while enabled, the effector is in the world's effector
 * list and the colliders on its object point back to it.
 */
#include "engine/physics/BuoyancyEffector2D.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/physics/detail/WorldImpl.h"

namespace rb {

float BuoyancyEffector2D::SurfaceWorldY() const { return transform().TransformPoint({0.0f, surfaceLevel}).y; }

void BuoyancyEffector2D::OnEnable() {
    world_ = &scene()->Service<PhysicsWorld2D>();
    world_->impl().effectors.push_back(this);
    for (Collider2D* c : gameObject()->GetComponents<Collider2D>()) c->effector_ = this;
}

void BuoyancyEffector2D::OnDisable() {
    // Clears only links to this effector, so a link to another one survives.
    for (Collider2D* c : gameObject()->GetComponents<Collider2D>())
        if (c->effector_ == this) c->effector_ = nullptr;
    if (world_) std::erase(world_->impl().effectors, this);
    world_ = nullptr;
}

}  // namespace rb
