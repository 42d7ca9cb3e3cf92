/*
 * Puts a front end in degrees and designer-set mass before a Box2D body that works in radians.
 * WorldImpl creates body_ when OnEnable registers the component and clears it during OnDisable, so
 * most methods have two paths: with a body they use Box2D, without one the stored settings,
 * pending velocities or the object's transform. Setters store their value before calling
 * WorldImpl, whose Apply methods read it back. Non-finite input is ignored and leaves the old
 * value.
 */
#include "engine/physics/Rigidbody2D.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/physics/detail/WorldImpl.h"

namespace rb {
namespace {
bool Finite(Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
}  // namespace

using detail::FromB2;
using detail::ToB2;

Rigidbody2D::Rigidbody2D() = default;
Rigidbody2D::~Rigidbody2D() = default;

void Rigidbody2D::OnEnable() {
    Scene* s = scene();
    if (!s) return;
    s->Service<PhysicsWorld2D>().impl().AddBody(*this);
}

void Rigidbody2D::OnDisable() {
    if (!world_) return;
    if (body_) {
        // RemoveBody destroys the Box2D body, so its speeds are saved first; AddBody starts the
        // next body with them unless it is static or frozen on both axes.
        pendingVelocity_ = FromB2(body_->GetLinearVelocity());
        pendingAngularVelocity_ = body_->GetAngularVelocity() * kRad2Deg;
    }
    world_->impl().RemoveBody(*this);
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
    if (type == type_) return;
    type_ = type;
    if (world_) world_->impl().ApplyType(*this);
}

Vector2 Rigidbody2D::velocity() const { return body_ ? FromB2(body_->GetLinearVelocity()) : pendingVelocity_; }

void Rigidbody2D::SetVelocity(Vector2 v) {
    if (!Finite(v)) return;  // a NaN would poison the whole island
    if (!body_) {
        pendingVelocity_ = v;
        return;
    }
    if (body_->GetType() == b2_staticBody) return;
    if (body_->GetType() == b2_kinematicBody && type_ == RigidbodyType2D::Dynamic) return;  // frozen in place
    body_->SetLinearVelocity(ToB2(v));
    body_->SetAwake(true);
}

float Rigidbody2D::angularVelocity() const {
    return body_ ? body_->GetAngularVelocity() * kRad2Deg : pendingAngularVelocity_;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    if (!std::isfinite(degreesPerSecond)) return;
    if (freezeRotation()) degreesPerSecond = 0.0f;  // Box2D would still turn a body it will not let others turn
    if (!body_) {
        pendingAngularVelocity_ = degreesPerSecond;
        return;
    }
    if (body_->GetType() == b2_staticBody) return;
    body_->SetAngularVelocity(degreesPerSecond * kDeg2Rad);
    body_->SetAwake(true);
}

void Rigidbody2D::SetMass(float mass) {
    // mass_ divides the impulse in AddForce, so it must stay above zero.
    if (!std::isfinite(mass) || mass <= 0.0f) return;
    mass_ = mass;
    if (world_) world_->impl().ApplyMass(*this);
}

void Rigidbody2D::SetGravityScale(float scale) {
    if (!std::isfinite(scale)) return;
    gravityScale_ = scale;
    if (body_) {
        body_->SetGravityScale(scale);
        // Box2D does not move a sleeping body, which would hang still under its new gravity.
        body_->SetAwake(true);
    }
}

void Rigidbody2D::SetLinearDrag(float perSecond) {
    if (!std::isfinite(perSecond) || perSecond < 0) return;
    linearDrag_ = perSecond;
    if (body_) body_->SetLinearDamping(perSecond);
}

void Rigidbody2D::SetAngularDrag(float perSecond) {
    if (!std::isfinite(perSecond) || perSecond < 0) return;
    angularDrag_ = perSecond;
    if (body_) body_->SetAngularDamping(perSecond);
}

void Rigidbody2D::SetConstraints(uint8_t constraints) {
    uint8_t before = constraints_;
    // Bits outside the three freeze flags are dropped, so 0xFF is stored as 7.
    constraints_ = constraints & kFreezeAll;
    if (!body_ || before == constraints_) return;
    body_->SetFixedRotation(freezeRotation());
    if (freezeRotation()) body_->SetAngularVelocity(0.0f);
    world_->impl().ApplyType(*this);
    // SetFixedRotation makes Box2D recompute the mass from fixture density, and ApplyType returns
    // early when the type stays the same, so the set mass is put back here.
    world_->impl().ApplyMass(*this);
    body_->SetAwake(true);
}

void Rigidbody2D::SetFreezeRotation(bool freeze) {
    SetConstraints(freeze ? (constraints_ | kFreezeRotation) : (constraints_ & ~kFreezeRotation));
}

void Rigidbody2D::SetSimulated(bool simulated) {
    if (simulated == simulated_) return;
    simulated_ = simulated;
    if (!body_) return;
    auto& w = world_->impl();
    // Pairs made by KinematicPass have no Box2D contact whose end would be reported, so they are
    // ended here by hand.
    if (!simulated)
        for (Collider2D* c : colliders_) w.EndPairsOf(*c);
    body_->SetEnabled(simulated);
    if (simulated) {
        // It wakes where its object is now, not where it stopped.
        poseSignature_ = 0;
        body_->SetAwake(true);
    }
    // Sends the queued exits at once, unless a step or a delivery is under way; then they stay
    // queued.
    w.FlushPendingExits();
}

Vector2 Rigidbody2D::position() const {
    if (body_) return FromB2(body_->GetPosition());
    Vector3 p = gameObject() ? transform().Position() : Vector3{};
    return {p.x, p.y};
}

float Rigidbody2D::rotation() const {
    if (body_) return body_->GetAngle() * kRad2Deg;
    return gameObject() ? transform().EulerAngles().z : 0.0f;
}

Vector2 Rigidbody2D::worldCenterOfMass() const {
    return body_ ? FromB2(body_->GetWorldCenter()) : position();
}

void Rigidbody2D::AddForce(Vector2 force, ForceMode2D mode) {
    if (!Finite(force)) return;
    if (!body_) {
        // An impulse is mass times velocity change: 6 on a mass of 2 adds 3 units/s. A Force needs
        // step time to act, so without a body it is dropped.
        if (mode == ForceMode2D::Impulse) pendingVelocity_ += force / mass_;
        return;
    }
    if (body_->GetType() != b2_dynamicBody) return;
    if (mode == ForceMode2D::Impulse) body_->ApplyLinearImpulseToCenter(ToB2(force), true);
    else body_->ApplyForceToCenter(ToB2(force), true);
}

void Rigidbody2D::AddForceAtPosition(Vector2 force, Vector2 worldPoint, ForceMode2D mode) {
    if (!Finite(force) || !Finite(worldPoint) || !body_ || body_->GetType() != b2_dynamicBody) return;
    if (mode == ForceMode2D::Impulse) body_->ApplyLinearImpulse(ToB2(force), ToB2(worldPoint), true);
    else body_->ApplyForce(ToB2(force), ToB2(worldPoint), true);
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
    if (!std::isfinite(torque) || !body_ || body_->GetType() != b2_dynamicBody) return;
    // Torque is scaled from degrees: an impulse of 180 on an inertia of 2 becomes pi, which adds
    // pi/2 rad/s, or 90 degrees/s.
    if (mode == ForceMode2D::Impulse) body_->ApplyAngularImpulse(torque * kDeg2Rad, true);
    else body_->ApplyTorque(torque * kDeg2Rad, true);
}

void Rigidbody2D::MovePosition(Vector2 worldPosition) {
    if (!Finite(worldPosition)) return;
    // Only the request is stored, with or without a body; a later call before it is used replaces
    // it.
    hasMovePosition_ = true;
    movePosition_ = worldPosition;
}

void Rigidbody2D::MoveRotation(float degrees) {
    if (!std::isfinite(degrees)) return;
    hasMoveRotation_ = true;
    moveRotation_ = degrees;
}

bool Rigidbody2D::IsAwake() const { return body_ && body_->IsAwake(); }
void Rigidbody2D::WakeUp() {
    if (body_) body_->SetAwake(true);
}
void Rigidbody2D::Sleep() {
    // Box2D also zeroes the velocities and accumulated forces of a body put to sleep.
    if (body_) body_->SetAwake(false);
}

}  // namespace rb
