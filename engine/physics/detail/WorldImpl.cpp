#include "engine/physics/detail/WorldImpl.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/BuoyancyEffector2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace rb::detail {
namespace {

constexpr float kMinExtent = 1e-3f;        // units; thinner shapes are widened to this
// Box2D welds corners closer than its linear slop and asserts when fewer than three are left, and
// its hull maths overflows far from the origin: boxes outside these bounds become this square.
constexpr float kMinPolygonSide = 2.0f * b2_linearSlop;  // units
constexpr float kMaxPolygonCoordinate = 1e6f;            // units

// A shape Box2D can hold: a zero scale would give a degenerate polygon.
Affine2 Sanitised(Affine2 m) {
    float det = m.a * m.d - m.b * m.c;
    if (std::fabs(det) >= kMinExtent * kMinExtent && std::isfinite(det)) return m;
    Affine2 safe{kMinExtent, 0, 0, kMinExtent, std::isfinite(m.tx) ? m.tx : 0.0f, std::isfinite(m.ty) ? m.ty : 0.0f};
    return safe;
}

// Sets a four-cornered shape Box2D can take: the corners as given when they make a sound box,
// otherwise the smallest square at their centre (kept within reach).
void SetSafePolygon(b2PolygonShape& polygon, const b2Vec2 (&pts)[4]) {
    bool sound = true;
    b2Vec2 centre{0, 0};
    for (const b2Vec2& p : pts) {
        sound = sound && std::isfinite(p.x) && std::isfinite(p.y) && std::fabs(p.x) < kMaxPolygonCoordinate &&
                std::fabs(p.y) < kMaxPolygonCoordinate;
        centre += 0.25f * p;
    }
    float area = 0;
    for (int i = 0; i < 4 && sound; ++i) {
        const b2Vec2& a = pts[i];
        const b2Vec2& b = pts[(i + 1) % 4];
        sound = (b - a).Length() >= kMinPolygonSide;
        area += a.x * b.y - b.x * a.y;
    }
    if (sound && std::fabs(area) / 2 >= kMinPolygonSide * kMinPolygonSide) {
        polygon.Set(pts, 4);
        return;
    }
    if (!std::isfinite(centre.x) || !std::isfinite(centre.y)) centre.SetZero();
    centre.x = std::clamp(centre.x, -kMaxPolygonCoordinate, kMaxPolygonCoordinate);
    centre.y = std::clamp(centre.y, -kMaxPolygonCoordinate, kMaxPolygonCoordinate);
    polygon.SetAsBox(kMinPolygonSide, kMinPolygonSide, centre, 0);
}

}  // namespace

uint64_t ChainSignature(const GameObject& object) {
    uint64_t h = 1469598103934665603ull;
    for (const GameObject* g = &object; g; g = g->parent()) {
        h = (h ^ static_cast<uint64_t>(reinterpret_cast<uintptr_t>(g))) * 1099511628211ull;
        h = (h ^ g->transform().Version()) * 1099511628211ull;
    }
    return h;
}

Affine2 RigidFrame(Vector2 p, float degrees) {
    float r = degrees * kDeg2Rad;
    float cs = std::cos(r), sn = std::sin(r);
    return Affine2{cs, sn, -sn, cs, p.x, p.y};
}

Collider2D* ColliderOf(const b2Fixture* f) {
    return f ? reinterpret_cast<Collider2D*>(const_cast<b2Fixture*>(f)->GetUserData().pointer) : nullptr;
}

b2DistanceProxy CoreProxy(const b2Fixture* f) {
    b2DistanceProxy proxy;
    proxy.Set(f->GetShape(), 0);
    if (f->GetShape()->GetType() == b2Shape::e_polygon) proxy.m_radius = 0.0f;
    return proxy;
}

// ---------------------------------------------------------------------------------------------
// Construction

WorldImpl::WorldImpl(PhysicsWorld2D& o, Scene& s)
    : owner(o),
      scene(s),
      sceneManager(&s.engine().scenes()),
      inPersistentScene(&s.engine().scenes().persistentScene() == &s),
      world(ToB2(PhysicsSettings::Global().gravity)),
      listener(*this) {
    world.SetContactListener(&listener);
    world.SetContactFilter(&filter);
    settingsVersion = PhysicsSettings::Global().version();
}

WorldImpl::~WorldImpl() {
    // A scene destroys its objects before its services, so what is still registered here was
    // carried to another scene: it must forget this world, not reach into it later.
    for (Collider2D* c : colliders) {
        c->fixture_ = nullptr;
        c->staticBody_ = nullptr;
        c->world_ = nullptr;
    }
    for (Rigidbody2D* rb : bodies) {
        rb->body_ = nullptr;
        rb->world_ = nullptr;
    }
    for (BuoyancyEffector2D* e : effectors) e->world_ = nullptr;
    world.SetContactListener(nullptr);
    world.SetContactFilter(nullptr);
}

// ---------------------------------------------------------------------------------------------
// Bodies

b2BodyType WorldImpl::EffectiveType(const Rigidbody2D& rb) const {
    switch (rb.type_) {
        case RigidbodyType2D::Static: return b2_staticBody;
        case RigidbodyType2D::Kinematic: return b2_kinematicBody;
        case RigidbodyType2D::Dynamic:
            // A body frozen on both axes must not be pushed at all: a kinematic body at rest is
            // exactly that, and still touches dynamic bodies.
            return (rb.constraints_ & kFreezePosition) == kFreezePosition ? b2_kinematicBody : b2_dynamicBody;
    }
    return b2_dynamicBody;
}

void WorldImpl::AddBody(Rigidbody2D& rb) {
    if (rb.body_) return;
    Transform& t = rb.transform();
    Vector3 p = t.Position();
    float angle = t.EulerAngles().z;
    b2BodyDef def;
    def.type = EffectiveType(rb);
    def.position = {p.x, p.y};
    def.angle = angle * kDeg2Rad;
    if (def.type != b2_staticBody && !((rb.constraints_ & kFreezePosition) == kFreezePosition)) {
        def.linearVelocity = ToB2(rb.pendingVelocity_);
        def.angularVelocity = rb.pendingAngularVelocity_ * kDeg2Rad;
    }
    def.gravityScale = rb.gravityScale_;
    def.linearDamping = rb.linearDrag_;
    def.angularDamping = rb.angularDrag_;
    def.fixedRotation = rb.freezeRotation();
    def.enabled = rb.simulated_;
    def.userData.pointer = reinterpret_cast<uintptr_t>(&rb);
    rb.body_ = world.CreateBody(&def);
    rb.world_ = &owner;
    rb.writtenPosition_ = {p.x, p.y};
    rb.writtenAngle_ = angle;
    rb.poseSignature_ = ChainSignature(*rb.gameObject());
    rb.registryIndex_ = static_cast<int32_t>(bodies.size());
    bodies.push_back(&rb);

    // Colliders below that belonged to nothing or to a body further up now belong here.
    for (Collider2D* c : rb.gameObject()->GetComponentsInChildren<Collider2D>()) {
        if (c->world_ != &owner || !c->fixture_) continue;
        if (FindOwner(*c) != &rb || c->rigidbody_ == &rb) continue;
        Detach(*c);
        Attach(*c);
    }
    ApplyMass(rb);
}

void WorldImpl::RemoveBody(Rigidbody2D& rb) {
    if (!rb.body_) return;
    std::vector<Collider2D*> held = rb.colliders_;
    for (Collider2D* c : held) Detach(*c);
    // Out of the way before the colliders look for their new owner, so none picks this one.
    b2Body* dying = rb.body_;
    rb.body_ = nullptr;
    for (Collider2D* c : held)
        if (c->isActiveAndEnabled() && !c->gameObject()->IsDestroyed() && c->world_ == &owner) Attach(*c);
    world.DestroyBody(dying);
    FlushPendingExits();
    auto i = static_cast<size_t>(rb.registryIndex_);
    if (i < bodies.size() && bodies[i] == &rb) {
        bodies[i] = bodies.back();
        bodies[i]->registryIndex_ = static_cast<int32_t>(i);
        bodies.pop_back();
    }
    rb.registryIndex_ = -1;
    rb.world_ = nullptr;
}

void WorldImpl::ApplyMass(Rigidbody2D& rb) {
    if (!rb.body_ || rb.body_->GetType() != b2_dynamicBody) return;
    rb.body_->ResetMassData();
    b2MassData md;
    rb.body_->GetMassData(&md);
    float mass = std::max(rb.mass_, 1e-4f);
    if (md.mass > 0.0f) {
        float k = mass / md.mass;
        md.mass = mass;
        md.I *= k;
    } else {
        // Only triggers, or nothing: a small disc's inertia keeps the body turnable.
        md.mass = mass;
        md.center = b2Vec2_zero;
        md.I = 0.5f * mass * 0.25f;
    }
    rb.body_->SetMassData(&md);
}

void WorldImpl::ApplyType(Rigidbody2D& rb) {
    if (!rb.body_) return;
    b2BodyType next = EffectiveType(rb);
    if (rb.body_->GetType() == next) return;
    // Box2D drops every contact of a body whose type changes. Those that still touch are found
    // again by the next step and must not read as exit and enter.
    SuspectPairsOf(rb);
    suspendEnds = true;
    rb.body_->SetType(next);
    suspendEnds = false;
    // Makes Box2D look for the new contacts at the start of the next step, not after it.
    rb.body_->SetTransform(rb.body_->GetPosition(), rb.body_->GetAngle());
    if (next != b2_dynamicBody) {
        rb.body_->SetLinearVelocity(b2Vec2_zero);
        rb.body_->SetAngularVelocity(0.0f);
    }
    ApplyMass(rb);
}

void WorldImpl::WakeTouching(b2Body* body) {
    for (b2ContactEdge* e = body->GetContactList(); e; e = e->next) e->other->SetAwake(true);
}

// ---------------------------------------------------------------------------------------------
// Colliders

Rigidbody2D* WorldImpl::FindOwner(const Collider2D& c) const {
    for (const GameObject* g = c.gameObject(); g; g = g->parent()) {
        if (auto* rb = g->GetComponent<Rigidbody2D>(); rb && rb->body_ && rb->world_ == &owner) return rb;
    }
    return nullptr;
}

Affine2 WorldImpl::BodyFrameOf(const Collider2D& c) const {
    const Transform& t = c.rigidbody_ ? c.rigidbody_->transform() : c.transform();
    Vector3 p = t.Position();
    return RigidFrame({p.x, p.y}, t.EulerAngles().z);
}

void WorldImpl::AddCollider(Collider2D& c) {
    if (c.world_ == &owner && c.fixture_) return;
    c.world_ = &owner;
    if (c.id_ == 0) c.id_ = nextColliderId++;
    c.registryIndex_ = static_cast<int32_t>(colliders.size());
    colliders.push_back(&c);
    Attach(c);
}

void WorldImpl::RemoveCollider(Collider2D& c) {
    if (c.world_ != &owner) return;
    Detach(c);
    FlushPendingExits();
    auto i = static_cast<size_t>(c.registryIndex_);
    if (i < colliders.size() && colliders[i] == &c) {
        colliders[i] = colliders.back();
        colliders[i]->registryIndex_ = static_cast<int32_t>(i);
        colliders.pop_back();
    }
    c.registryIndex_ = -1;
    c.world_ = nullptr;
}

void WorldImpl::Attach(Collider2D& c) {
    if (c.fixture_) return;
    Rigidbody2D* rb = FindOwner(c);
    c.rigidbody_ = rb;
    b2Body* body = nullptr;
    if (rb) {
        body = rb->body_;
        rb->colliders_.push_back(&c);
    } else {
        Vector3 p = c.transform().Position();
        b2BodyDef def;
        def.type = b2_staticBody;
        def.position = {p.x, p.y};
        def.angle = c.transform().EulerAngles().z * kDeg2Rad;
        c.staticBody_ = world.CreateBody(&def);
        body = c.staticBody_;
    }
    c.shapeMatrix_ = Sanitised(BodyFrameOf(c).Inverse() * c.transform().WorldMatrix());
    Collider2D::LocalShape local = c.Shape();
    b2CircleShape circle;
    b2PolygonShape polygon;
    b2FixtureDef def;
    if (local.circle) {
        const Affine2& m = c.shapeMatrix_;
        circle.m_p = ToB2(m.Apply(local.center));
        float sx = std::sqrt(m.a * m.a + m.b * m.b), sy = std::sqrt(m.c * m.c + m.d * m.d);
        circle.m_radius = std::max(local.radius * std::max(sx, sy), kMinExtent);
        def.shape = &circle;
    } else {
        b2Vec2 pts[4];
        for (int i = 0; i < 4; ++i) pts[i] = ToB2(c.shapeMatrix_.Apply(local.corners[static_cast<size_t>(i)]));
        SetSafePolygon(polygon, pts);
        def.shape = &polygon;
    }
    def.isSensor = c.isTrigger_;
    def.density = c.isTrigger_ ? 0.0f : 1.0f;
    def.friction = c.friction_;
    def.restitution = c.bounciness_;
    def.userData.pointer = reinterpret_cast<uintptr_t>(&c);
    c.filterLayer_ = c.gameObject()->layer();
    c.filterVersion_ = PhysicsSettings::Global().version();
    c.fixture_ = body->CreateFixture(&def);
    c.signature_ = ChainSignature(*c.gameObject());
    if (rb) ApplyMass(*rb);
}

void WorldImpl::Detach(Collider2D& c) {
    if (!c.fixture_) return;
    EndPairsOf(c);
    if (c.rigidbody_) {
        auto& list = c.rigidbody_->colliders_;
        list.erase(std::remove(list.begin(), list.end(), &c), list.end());
        if (c.rigidbody_->body_) {
            c.rigidbody_->body_->DestroyFixture(c.fixture_);
            ApplyMass(*c.rigidbody_);
        }
    } else if (c.staticBody_) {
        world.DestroyBody(c.staticBody_);
    }
    c.fixture_ = nullptr;
    c.staticBody_ = nullptr;
    c.rigidbody_ = nullptr;
}

void WorldImpl::ApplyFilter(Collider2D& c) {
    c.filterLayer_ = c.gameObject()->layer();
    c.filterVersion_ = PhysicsSettings::Global().version();
    if (c.fixture_) c.fixture_->Refilter();
}

// Layers are 32 wide and Box2D's filter bits 16, so the layer matrix is asked directly.
bool ContactFilter::ShouldCollide(b2Fixture* fa, b2Fixture* fb) {
    const Collider2D* a = ColliderOf(fa);
    const Collider2D* b = ColliderOf(fb);
    if (!a || !b) return false;
    return !PhysicsSettings::Global().GetIgnoreLayerCollision(a->filterLayer_, b->filterLayer_);
}

void WorldImpl::RebuildShape(Collider2D& c) {
    if (!c.fixture_) return;
    Affine2 m = Sanitised(BodyFrameOf(c).Inverse() * c.transform().WorldMatrix());
    c.shapeMatrix_ = m;
    Collider2D::LocalShape local = c.Shape();
    b2Shape* shape = c.fixture_->GetShape();
    // Changing the shape in place keeps Box2D's contacts (no exit and enter for a collider that
    // grows under a body, as a rising lift column does every frame).
    if (local.circle && shape->GetType() == b2Shape::e_circle) {
        auto* circle = static_cast<b2CircleShape*>(shape);
        circle->m_p = ToB2(m.Apply(local.center));
        float sx = std::sqrt(m.a * m.a + m.b * m.b), sy = std::sqrt(m.c * m.c + m.d * m.d);
        circle->m_radius = std::max(local.radius * std::max(sx, sy), kMinExtent);
    } else if (!local.circle && shape->GetType() == b2Shape::e_polygon) {
        b2Vec2 pts[4];
        for (int i = 0; i < 4; ++i) pts[i] = ToB2(m.Apply(local.corners[static_cast<size_t>(i)]));
        SetSafePolygon(*static_cast<b2PolygonShape*>(shape), pts);
    }
    b2Body* body = c.fixture_->GetBody();
    // Re-synchronises the broad-phase boxes of the body's fixtures.
    body->SetTransform(body->GetPosition(), body->GetAngle());
    body->SetAwake(true);
    WakeTouching(body);
    if (c.rigidbody_) ApplyMass(*c.rigidbody_);
}

void WorldImpl::SetTrigger(Collider2D& c, bool trigger) {
    c.isTrigger_ = trigger;
    if (!c.fixture_) return;
    // A collider that turns solid (or back) ends its old contacts and starts new ones.
    Detach(c);
    Attach(c);
    FlushPendingExits();
}

}  // namespace rb::detail
