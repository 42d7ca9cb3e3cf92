// One step of the world: bring bodies to where their objects were moved, push floating bodies,
// let Box2D solve, write the poses back to the objects, then deliver the contact callbacks.
#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BuoyancyEffector2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/detail/WorldImpl.h"

namespace rb::detail {
namespace {

// Squared, so the real limit is 1e-5 units.
constexpr float kPoseEpsilonSq = 1e-10f;   // units²; smaller moves are rounding, not motion
constexpr float kAngleEpsilon = 1e-3f;     // degrees
constexpr float kShapeEpsilon = 1e-4f;

bool MatrixDiffers(const Affine2& x, const Affine2& y) {
    return std::fabs(x.a - y.a) > kShapeEpsilon || std::fabs(x.b - y.b) > kShapeEpsilon ||
           std::fabs(x.c - y.c) > kShapeEpsilon || std::fabs(x.d - y.d) > kShapeEpsilon ||
           std::fabs(x.tx - y.tx) > kShapeEpsilon || std::fabs(x.ty - y.ty) > kShapeEpsilon;
}

// Per-step scratch for bodies whose velocity is lent to a move and given back after the step.
struct Lent {
    // A body can have two entries in one step, one for a requested move and one for a frozen axis.
    // The move entry is pushed first and AfterStep relies on that order.
    Rigidbody2D* rb;
    b2Vec2 velocity;
    float angular;
    b2Vec2 frozenAt;   // position before the step, for single-axis freezes
    bool freezesAxis = false;
    bool restoreLinear = true;
    bool restoreAngular = true;
};
// Filled by SyncBeforeStep and used up by AfterStep in the same step. It is static only to keep
// its capacity between steps.
thread_local std::vector<Lent> t_lent;

}  // namespace

// The order matters: poses are synced before forces are computed from them, and AfterStep writes
// transforms and returns lent velocities before callbacks run, so callbacks see the finished step.
// A dt that is zero, negative or NaN does nothing.
void WorldImpl::Step(float dt) {
    if (!(dt > 0.0f)) return;
    // Callbacks run while inStep is set, both in Deliver and in the flush before the solver, so a
    // nested call ends here.
    if (inStep) {
        Log::Warn("Physics step asked for from inside a contact callback: ignored");
        return;
    }
    inStep = true;
    const PhysicsSettings& settings = PhysicsSettings::Global();
    b2Vec2 g = ToB2(settings.gravity);
    if (!(world.GetGravity() == g)) world.SetGravity(g);
    SyncBeforeStep(dt);
    ApplyBuoyancy();

    stepping = true;
    // Times the Box2D solver alone, without the syncing, buoyancy or callbacks around it.
    auto start = std::chrono::steady_clock::now();
    world.Step(dt, settings.velocityIterations, settings.positionIterations);
    lastSolverSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    stepping = false;

    AfterStep();
    KinematicPass();
    Deliver();
    inStep = false;
}

void WorldImpl::SyncBeforeStep(float dt) {
    const PhysicsSettings& settings = PhysicsSettings::Global();
    // A new settings version refilters every collider once, even those that have not moved.
    bool refilterAll = settings.version() != settingsVersion;
    settingsVersion = settings.version();
    t_lent.clear();

    for (Rigidbody2D* rb : bodies) {
        // An in-between pose is only for display. It has to be undone before the comparison below,
        // or it would look like a teleport.
        if (rb->showsBetween_) ShowSteppedPose(*rb);
        rb->movedByLastStep_ = false;
        b2Body* body = rb->body_;
        if (!body) continue;
        uint64_t sig = ChainSignature(*rb->gameObject());
        if (sig != rb->poseSignature_) {
            rb->poseSignature_ = sig;
            const Transform& t = rb->transform();
            Vector3 p3 = t.Position();
            Vector2 p{p3.x, p3.y};
            float angle = t.EulerAngles().z;
            // The signature only says that something on the chain changed. Comparing with the last
            // written pose filters out changes that leave the body where it was, such as
            // reparenting in place.
            bool moved = (p - rb->writtenPosition_).SqrMagnitude() > kPoseEpsilonSq ||
                         std::fabs(Mathf::DeltaAngle(rb->writtenAngle_, angle)) > kAngleEpsilon;
            if (moved) {
                // Teleported, velocity kept. A kinematic body is not swept there either: what
                // rides it is parented to it and already moves with it.
                float bodyDeg = body->GetAngle() * kRad2Deg;
                // The body's angle can hold full turns that the transform's does not. A body at
                // 725 degrees with its object turned to 10 gets a turn of 5 and ends at 730, not
                // at 10.
                float turn = Mathf::DeltaAngle(bodyDeg, angle);
                body->SetTransform(ToB2(p), (bodyDeg + turn) * kDeg2Rad);
                // SetTransform wakes nothing by itself, so a sleeping body would stay out of the
                // solver at its new place.
                body->SetAwake(true);
                WakeTouching(body);
                rb->writtenPosition_ = p;
                rb->writtenAngle_ = angle;
            }
        }
        if (rb->hasMovePosition_ || rb->hasMoveRotation_) {
            // Saves the velocities before the move overwrites them. Only the parts the move
            // replaces are given back, so a body that was only moved keeps the spin the solver
            // gave it.
            t_lent.push_back({rb, body->GetLinearVelocity(), body->GetAngularVelocity(), {}, false,
                              rb->hasMovePosition_, rb->hasMoveRotation_});
            // The velocity that covers the whole way in one step: 1 unit at dt 0.02 gives 50 units
            // per second. The solver then still sees the contacts along the way.
            if (rb->hasMovePosition_) body->SetLinearVelocity(ToB2((rb->movePosition_ - FromB2(body->GetPosition())) / dt));
            if (rb->hasMoveRotation_) {
                float turn = Mathf::DeltaAngle(body->GetAngle() * kRad2Deg, rb->moveRotation_);
                body->SetAngularVelocity(turn * kDeg2Rad / dt);
            }
            // Setting a zero velocity does not wake a body, and a move to its present place gives
            // exactly that.
            body->SetAwake(true);
        }
        rb->hasMovePosition_ = rb->hasMoveRotation_ = false;
        uint8_t axes = rb->constraints_ & kFreezePosition;
        // Only a freeze of one axis is handled here: its velocity is cleared now, and AfterStep
        // pulls the position back.
        if (axes != 0 && axes != kFreezePosition && body->GetType() == b2_dynamicBody) {
            // Read after the move above, so a requested move still works along the free axis.
            b2Vec2 v = body->GetLinearVelocity();
            if (axes & kFreezePositionX) v.x = 0;
            if (axes & kFreezePositionY) v.y = 0;
            body->SetLinearVelocity(v);
            t_lent.push_back({rb, v, body->GetAngularVelocity(), body->GetPosition(), true});
        }
    }

    for (Collider2D* c : colliders) {
        if (!c->fixture_) continue;
        // Comes before the signature check, because a layer can change without any transform
        // changing.
        if (refilterAll || c->gameObject()->layer() != c->filterLayer_) ApplyFilter(*c);
        uint64_t sig = ChainSignature(*c->gameObject());
        if (sig == c->signature_) continue;
        c->signature_ = sig;
        // The collider must leave its old body before joining the new one: its pairs remember
        // their bodies for life, so they have to end first.
        if (FindOwner(*c) != c->rigidbody_) {
            // Moved under another body (or out from under one).
            Detach(*c);
            Attach(*c);
            continue;
        }
        // A collider with a static body of its own. Nothing else carries that body along, so it
        // follows the object here.
        if (c->staticBody_) {
            const Transform& t = c->transform();
            Vector3 p3 = t.Position();
            float angle = t.EulerAngles().z;
            b2Body* body = c->staticBody_;
            float bodyDeg = body->GetAngle() * kRad2Deg;
            if ((Vector2{p3.x, p3.y} - FromB2(body->GetPosition())).SqrMagnitude() > kPoseEpsilonSq ||
                std::fabs(Mathf::DeltaAngle(bodyDeg, angle)) > kAngleEpsilon) {
                body->SetTransform({p3.x, p3.y}, angle * kDeg2Rad);
                WakeTouching(body);
            }
        }
        // The collider's matrix relative to its body. If a body at x 10 and its collider at 12
        // both move by 10, the offset stays 2 and the shape is kept; a changed scale or local
        // offset rebuilds it.
        Affine2 m = BodyFrameOf(*c).Inverse() * c->transform().WorldMatrix();
        if (MatrixDiffers(m, c->shapeMatrix_)) RebuildShape(*c);
    }
    // Delivers the exits of pairs that ended during the sync, while Box2D is not yet solving.
    FlushPendingExits();
}

void WorldImpl::AfterStep() {
    for (const Lent& l : t_lent) {
        b2Body* body = l.rb->body_;
        // The flush before the solver runs callbacks, so the body may have gone since its entry
        // was made.
        if (!body) continue;
        uint8_t axes = l.rb->constraints_ & kFreezePosition;
        // Contacts may have pushed the body along the frozen axis, so that coordinate goes back to
        // its value before the step. For a body that was also moved, the earlier entry has already
        // restored its velocity, and this one clears the frozen part again.
        if (l.freezesAxis && body->GetType() == b2_dynamicBody) {
            b2Vec2 p = body->GetPosition();
            b2Vec2 v = body->GetLinearVelocity();
            if (axes & kFreezePositionX) { p.x = l.frozenAt.x; v.x = 0; }
            if (axes & kFreezePositionY) { p.y = l.frozenAt.y; v.y = 0; }
            body->SetTransform(p, body->GetAngle());
            body->SetLinearVelocity(v);
            continue;
        }
        if (l.restoreLinear) body->SetLinearVelocity(l.velocity);
        if (l.restoreAngular) body->SetAngularVelocity(l.angular);
    }

    for (Rigidbody2D* rb : bodies) {
        b2Body* body = rb->body_;
        if (!body || !body->IsEnabled() || body->GetType() == b2_staticBody || !body->IsAwake()) continue;
        Vector2 p = FromB2(body->GetPosition());
        float deg = body->GetAngle() * kRad2Deg;
        // Measured from the last written pose, not from the previous step, so slow drift adds up.
        // At 6e-6 units per step the first step is skipped and the second, at 1.2e-5, is written.
        bool moved = (p - rb->writtenPosition_).SqrMagnitude() > kPoseEpsilonSq;
        bool turned = std::fabs(Mathf::DeltaAngle(rb->writtenAngle_, deg)) > kAngleEpsilon;
        if (!moved && !turned) continue;
        // Must be saved before the written pose is replaced below; ShowBetweenSteps blends from
        // here.
        rb->stepFromPosition_ = rb->writtenPosition_;
        rb->stepFromAngle_ = rb->writtenAngle_;
        rb->movedByLastStep_ = true;
        Transform& t = rb->transform();
        if (moved) {
            float z = t.Position().z;
            t.SetPosition({p.x, p.y, z});
        }
        if (turned) {
            Vector3 e = t.EulerAngles();
            e.z = deg;
            t.SetEulerAngles(e);
        }
        rb->writtenPosition_ = p;
        rb->writtenAngle_ = deg;
        // Taken after the transform was written, so the next sync does not mistake our own write
        // for a move by code.
        rb->poseSignature_ = ChainSignature(*rb->gameObject());
        // The body's own colliders moved with it; their shapes relative to it did not change.
        for (Collider2D* c : rb->colliders_) c->signature_ = ChainSignature(*c->gameObject());
    }
}

// Changes the object only, not the Box2D body or the written pose. Renewing the signatures keeps a
// displayed pose from counting as a move by code.
void WorldImpl::WritePose(Rigidbody2D& rb, Vector2 position, float degrees) {
    Transform& t = rb.transform();
    t.SetPosition({position.x, position.y, t.Position().z});
    Vector3 e = t.EulerAngles();
    e.z = degrees;
    t.SetEulerAngles(e);
    rb.poseSignature_ = ChainSignature(*rb.gameObject());
    for (Collider2D* c : rb.colliders_) c->signature_ = ChainSignature(*c->gameObject());
}

void WorldImpl::ShowSteppedPose(Rigidbody2D& rb) {
    rb.showsBetween_ = false;
    // Nothing touched the object since it was shown, so the stepped pose goes back exactly.
    if (ChainSignature(*rb.gameObject()) == rb.poseSignature_) {
        WritePose(rb, rb.writtenPosition_, rb.writtenAngle_);
        return;
    }
    Transform& t = rb.transform();
    // Put somewhere by code: the step takes that place as it is.
    if (!(t.LocalPosition() == rb.shownLocalPosition_) || t.LocalEulerAngles().z != rb.shownLocalAngle_) return;
    // Carried by a parent (a tween, a platform): that move stays, on top of the stepped pose.
    const Vector3 now = t.Position();
    // Adds what the display held back. With a written x of 10, shown at 9.5 and carried by 2 to
    // 11.5, the result is 12. The signature stays old on purpose, so the sync notices the carry
    // and moves the body.
    const Vector2 at = Vector2{now.x, now.y} + (rb.writtenPosition_ - rb.shownPosition_);
    t.SetPosition({at.x, at.y, now.z});
    Vector3 e = t.EulerAngles();
    e.z += Mathf::DeltaAngle(rb.shownAngle_, rb.writtenAngle_);
    t.SetEulerAngles(e);
}

void WorldImpl::ShowBetweenSteps(float alpha) {
    alpha = Mathf::Clamp01(alpha);
    for (Rigidbody2D* rb : bodies) {
        // Runs before the skip below, so a body that no longer qualifies is not left at an
        // in-between pose.
        if (rb->showsBetween_) ShowSteppedPose(*rb);
        if (!rb->movedByLastStep_ || !rb->body_ || !rb->isActiveAndEnabled()) continue;
        const Vector2 p = rb->stepFromPosition_ + (rb->writtenPosition_ - rb->stepFromPosition_) * alpha;
        // Blends along the shorter way round: halfway from 350 to 10 degrees is 360, not 180.
        const float deg = rb->stepFromAngle_ + Mathf::DeltaAngle(rb->stepFromAngle_, rb->writtenAngle_) * alpha;
        WritePose(*rb, p, deg);
        rb->shownPosition_ = p;
        rb->shownAngle_ = deg;
        // Read back rather than calculated, because ShowSteppedPose compares these exactly and the
        // conversion to local space rounds.
        rb->shownLocalPosition_ = rb->transform().LocalPosition();
        rb->shownLocalAngle_ = rb->transform().LocalEulerAngles().z;
        rb->showsBetween_ = true;
    }
}

// Works from the trigger pairs already tracked before this solve, so a body gets its first lift in
// the step after its overlap was found.
void WorldImpl::ApplyBuoyancy() {
    if (effectors.empty()) return;
    const b2Vec2 g = world.GetGravity();
    for (const Pair& p : pairs) {
        if (!p.trigger || p.ended) continue;
        // Sides are ordered by id, so the effector can be on either one.
        for (int side = 0; side < 2; ++side) {
            Collider2D* area = side == 0 ? p.a : p.b;
            Collider2D* body = side == 0 ? p.b : p.a;
            BuoyancyEffector2D* eff = area->effector_;
            if (!eff || !area->isTrigger_ || body->isTrigger_ || !body->fixture_ || !body->rigidbody_) continue;
            b2Body* b = body->fixture_->GetBody();
            if (b->GetType() != b2_dynamicBody || !b->IsEnabled()) continue;
            Submerged s = SubmergedPart(*body->fixture_, eff->SurfaceWorldY());
            if (s.area <= 0.0f || s.totalArea <= 0.0f) continue;
            float fraction = std::min(1.0f, s.area / s.totalArea);
            b2Vec2 at = ToB2(s.centroid);
            // Lift is the weight of the displaced fluid: density 1, area 2 and gravity (0, -10)
            // give (0, 20). It acts at the centroid of the submerged part, so a tilted body also
            // gets turned.
            b->ApplyForce(-eff->density * s.area * g, at, true);
            b2Vec2 v = b->GetLinearVelocityFromWorldPoint(at);
            // Multiplying by mass makes the slowdown independent of it. Drag 2, half submerged, at
            // 1 unit per second gives a deceleration of 1 for any mass.
            b->ApplyForce(-eff->linearDrag * fraction * b->GetMass() * v, at, true);
            b->ApplyTorque(-eff->angularDrag * fraction * b->GetInertia() * b->GetAngularVelocity(), true);
        }
    }
}

}  // namespace rb::detail
