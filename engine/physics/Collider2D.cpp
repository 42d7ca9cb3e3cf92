/*
 * Holds a collider's settings and passes changes on to its Box2D fixture while it has one.
 * Enabling hands the collider to the world's WorldImpl and disabling takes it out; in between,
 * setters update the fixture or have it rebuilt. Without a fixture, setters just store values and
 * queries return neutral answers.
 */
#include "engine/physics/Collider2D.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/BuoyancyEffector2D.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/detail/WorldImpl.h"

namespace rb {

using detail::FromB2;
using detail::ToB2;

// The defaults are copied at construction, so later changes to the global settings leave existing
// colliders as they are.
Collider2D::Collider2D()
    : friction_(PhysicsSettings::Global().defaultFriction), bounciness_(PhysicsSettings::Global().defaultBounciness) {}

Collider2D::~Collider2D() = default;

void Collider2D::OnEnable() {
    Scene* s = scene();
    if (!s) return;
    auto& world = s->Service<PhysicsWorld2D>();
    // Covers a collider added after the effector was enabled; in the opposite order, the
    // effector's own OnEnable sets the link.
    if (!effector_)
        if (auto* eff = gameObject()->GetComponent<BuoyancyEffector2D>(); eff && eff->isActiveAndEnabled()) effector_ = eff;
    world.impl().AddCollider(*this);
}

void Collider2D::OnDisable() {
    if (world_) world_->impl().RemoveCollider(*this);
}

void Collider2D::SetTrigger(bool trigger) {
    if (trigger == isTrigger_) return;
    // In a world the flag is left to WorldImpl, because contacts are affected too.
    if (world_) world_->impl().SetTrigger(*this, trigger);
    else isTrigger_ = trigger;
}

void Collider2D::SetOffset(Vector2 offset) {
    if (!std::isfinite(offset.x) || !std::isfinite(offset.y) || offset == offset_) return;
    offset_ = offset;
    GeometryChanged();
}

void Collider2D::SetFriction(float friction) {
    if (!std::isfinite(friction) || friction < 0) return;
    friction_ = friction;
    // Box2D keeps the old friction on contacts that already exist; new ones pick up this value.
    if (fixture_) fixture_->SetFriction(friction);
}

void Collider2D::SetBounciness(float bounciness) {
    if (!std::isfinite(bounciness) || bounciness < 0) return;
    bounciness_ = bounciness;
    if (fixture_) fixture_->SetRestitution(bounciness);
}

void Collider2D::GeometryChanged() {
    if (world_ && fixture_) world_->impl().RebuildShape(*this);
}

Rect Collider2D::bounds() const {
    if (!fixture_) {
        Vector3 p = gameObject() ? transform().Position() : Vector3{};
        return Rect{p.x, p.y, 0, 0};
    }
    const b2Transform& xf = fixture_->GetBody()->GetTransform();
    const b2Shape* shape = fixture_->GetShape();
    // A circle ignores rotation: centre (3, 1) with radius 0.5 gives Rect{2.5, 0.5, 1, 1}.
    if (shape->GetType() == b2Shape::e_circle) {
        const auto* circle = static_cast<const b2CircleShape*>(shape);
        b2Vec2 c = b2Mul(xf, circle->m_p);
        float r = circle->m_radius;
        return Rect{c.x - r, c.y - r, 2 * r, 2 * r};
    }
    const auto* poly = static_cast<const b2PolygonShape*>(shape);
    // Corners are transformed before taking the extremes, so a turned box gets a larger upright
    // rectangle around it.
    b2Vec2 lo = b2Mul(xf, poly->m_vertices[0]), hi = lo;
    for (int i = 1; i < poly->m_count; ++i) {
        b2Vec2 v = b2Mul(xf, poly->m_vertices[i]);
        lo = b2Min(lo, v);
        hi = b2Max(hi, v);
    }
    return Rect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

// Measures the distance from the shape to a circle of radius zero placed at the point.
Vector2 Collider2D::ClosestPoint(Vector2 worldPoint) const {
    if (!fixture_) return worldPoint;
    b2CircleShape dot;
    dot.m_radius = 0.0f;
    b2DistanceInput in;
    in.proxyA = detail::CoreProxy(fixture_);
    in.proxyB.Set(&dot, 0);
    in.transformA = fixture_->GetBody()->GetTransform();
    in.transformB.Set(ToB2(worldPoint), 0.0f);
    // Counts a circle collider's radius, so the result lies on its edge and not at its centre.
    in.useRadii = true;
    b2SimplexCache cache;
    cache.count = 0;
    b2DistanceOutput out;
    b2Distance(&out, &cache, &in);
    // A distance of zero means the point is inside or touching, so it is its own nearest point.
    return out.distance > 0.0f ? FromB2(out.pointA) : worldPoint;
}

bool Collider2D::OverlapPoint(Vector2 worldPoint) const {
    return fixture_ && fixture_->TestPoint(ToB2(worldPoint));
}

}  // namespace rb
