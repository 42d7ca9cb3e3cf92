// Contact bookkeeping of the world: the pair table, Box2D's begin/end reports, our own pass for
// kinematic bodies (which Box2D never pairs with static or kinematic ones), and the delivery of
// enter, stay and exit callbacks after the step.
#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/detail/WorldImpl.h"

namespace rb::detail {
namespace {

Vector2 VelocityAt(const b2Fixture* f, b2Vec2 point) {
    return FromB2(f->GetBody()->GetLinearVelocityFromWorldPoint(point));
}

b2Vec2 PairPoint(b2Contact* contact, const b2Fixture* fa, const b2Fixture* fb) {
    if (contact && contact->GetManifold()->pointCount > 0) {
        b2WorldManifold wm;
        contact->GetWorldManifold(&wm);
        return wm.points[0];
    }
    return 0.5f * (fa->GetBody()->GetWorldCenter() + fb->GetBody()->GetWorldCenter());
}

// Collide two solid shapes the way Box2D's own contacts would.
bool Manifold(const b2Fixture* x, const b2Fixture* y, b2Manifold& out, bool& xIsA) {
    const b2Transform& tx = x->GetBody()->GetTransform();
    const b2Transform& ty = y->GetBody()->GetTransform();
    auto tX = x->GetShape()->GetType(), tY = y->GetShape()->GetType();
    const auto* sx = x->GetShape();
    const auto* sy = y->GetShape();
    out.pointCount = 0;
    xIsA = true;
    if (tX == b2Shape::e_circle && tY == b2Shape::e_circle) {
        b2CollideCircles(&out, static_cast<const b2CircleShape*>(sx), tx, static_cast<const b2CircleShape*>(sy), ty);
    } else if (tX == b2Shape::e_polygon && tY == b2Shape::e_circle) {
        b2CollidePolygonAndCircle(&out, static_cast<const b2PolygonShape*>(sx), tx,
                                  static_cast<const b2CircleShape*>(sy), ty);
    } else if (tX == b2Shape::e_circle && tY == b2Shape::e_polygon) {
        xIsA = false;
        b2CollidePolygonAndCircle(&out, static_cast<const b2PolygonShape*>(sy), ty,
                                  static_cast<const b2CircleShape*>(sx), tx);
    } else if (tX == b2Shape::e_polygon && tY == b2Shape::e_polygon) {
        b2CollidePolygons(&out, static_cast<const b2PolygonShape*>(sx), tx, static_cast<const b2PolygonShape*>(sy),
                          ty);
    }
    return out.pointCount > 0;
}

}  // namespace

uint64_t WorldImpl::KeyOf(const Collider2D& x, const Collider2D& y) {
    uint64_t lo = std::min(x.id_, y.id_), hi = std::max(x.id_, y.id_);
    return (lo << 32) | hi;
}

Pair* WorldImpl::FindPair(uint64_t key) {
    auto it = pairIndex.find(key);
    return it == pairIndex.end() ? nullptr : &pairs[it->second];
}

Pair& WorldImpl::AddPair(Collider2D& x, Collider2D& y) {
    Pair p;
    p.key = KeyOf(x, y);
    p.a = x.id_ < y.id_ ? &x : &y;
    p.b = x.id_ < y.id_ ? &y : &x;
    p.bodyA = p.a->rigidbody_;
    p.bodyB = p.b->rigidbody_;
    pairIndex[p.key] = static_cast<uint32_t>(pairs.size());
    pairs.push_back(p);
    return pairs.back();
}

void WorldImpl::RemovePair(uint64_t key) {
    auto it = pairIndex.find(key);
    if (it == pairIndex.end()) return;
    uint32_t i = it->second;
    pairIndex.erase(it);
    if (i + 1 != pairs.size()) {
        pairs[i] = pairs.back();
        pairIndex[pairs[i].key] = i;
    }
    pairs.pop_back();
}

void WorldImpl::EndPairsOf(const Collider2D& c) {
    for (Pair& p : pairs) {
        if ((p.a != &c && p.b != &c) || p.ended) continue;
        p.ended = true;
        p.suspect = false;
        p.contact = nullptr;
        pendingExits.push_back(p.key);
    }
}

void WorldImpl::SuspectPairsOf(const Rigidbody2D& rb) {
    for (Pair& p : pairs) {
        if (p.ended) continue;
        if (p.a->rigidbody_ == &rb || p.b->rigidbody_ == &rb) p.suspect = true;
    }
}

void ContactListener::BeginContact(b2Contact* contact) {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    Collider2D* a = ColliderOf(fa);
    Collider2D* b = ColliderOf(fb);
    if (!a || !b) return;
    uint64_t key = WorldImpl::KeyOf(*a, *b);
    if (Pair* p = world_.FindPair(key)) {
        // Found again after a body type change, or going on after a pass of our own: no new enter.
        p->suspect = false;
        p->ended = false;
        p->synthetic = false;
        p->contact = contact;
        return;
    }
    Pair& p = world_.AddPair(*a, *b);
    p.contact = contact;
    p.trigger = fa->IsSensor() || fb->IsSensor();
    p.began = true;
    b2Vec2 at = PairPoint(contact, fa, fb);
    const b2Fixture* pa = p.a == a ? fa : fb;
    const b2Fixture* pb = p.a == a ? fb : fa;
    p.relativeVelocity = VelocityAt(pb, at) - VelocityAt(pa, at);
}

void ContactListener::EndContact(b2Contact* contact) {
    Collider2D* a = ColliderOf(contact->GetFixtureA());
    Collider2D* b = ColliderOf(contact->GetFixtureB());
    if (!a || !b) return;
    Pair* p = world_.FindPair(WorldImpl::KeyOf(*a, *b));
    if (!p || p->ended) return;
    p->contact = nullptr;
    if (world_.suspendEnds) {
        p->suspect = true;
        return;
    }
    p->ended = true;
    // Outside the step a contact ends because a fixture or body went away: tell both sides now.
    if (!world_.stepping) world_.pendingExits.push_back(p->key);
}

// Box2D makes no contacts between two bodies that are not dynamic. Triggers and bodies with
// full kinematic contacts still need them, so kinematic bodies look for their own.
void WorldImpl::KinematicPass() {
    for (Pair& p : pairs)
        if (p.synthetic) p.seen = false;

    struct Query final : b2QueryCallback {
        WorldImpl* w;
        b2Fixture* own;
        bool ownFull;
        bool ReportFixture(b2Fixture* other) override {
            b2Body* ob = other->GetBody();
            b2Body* mb = own->GetBody();
            if (ob == mb || ob->GetType() == b2_dynamicBody) return true;
            if (ob->GetType() == b2_kinematicBody && ob < mb) return true;  // that body's pass takes it
            Collider2D* x = ColliderOf(own);
            Collider2D* y = ColliderOf(other);
            if (!x || !y) return true;
            if (PhysicsSettings::Global().GetIgnoreLayerCollision(x->filterLayer_, y->filterLayer_)) return true;
            bool trigger = own->IsSensor() || other->IsSensor();
            b2Manifold m;
            bool xIsA = true;
            bool touching = false;
            if (trigger) {
                touching = b2TestOverlap(own->GetShape(), 0, other->GetShape(), 0, mb->GetTransform(), ob->GetTransform());
                m.pointCount = 0;
            } else {
                bool otherFull = false;
                if (auto* orb = reinterpret_cast<Rigidbody2D*>(ob->GetUserData().pointer))
                    otherFull = orb->fullKinematicContacts_;
                if (!ownFull && !otherFull) return true;
                touching = Manifold(own, other, m, xIsA);
            }
            if (!touching) return true;
            uint64_t key = KeyOf(*x, *y);
            Pair* p = w->FindPair(key);
            if (p && p->ended) return true;
            if (!p) {
                p = &w->AddPair(*x, *y);
                p->began = true;
                p->trigger = trigger;
                b2Vec2 at = 0.5f * (mb->GetWorldCenter() + ob->GetWorldCenter());
                Vector2 vx = FromB2(mb->GetLinearVelocityFromWorldPoint(at));
                Vector2 vy = FromB2(ob->GetLinearVelocityFromWorldPoint(at));
                p->relativeVelocity = p->a == x ? vy - vx : vx - vy;
            }
            p->synthetic = true;
            p->suspect = false;
            p->seen = true;
            p->contact = nullptr;
            p->manifold = m;
            p->manifoldAIsPairA = (p->a == x) == xIsA;
            return true;
        }
    } query;
    query.w = this;

    for (Rigidbody2D* rb : bodies) {
        b2Body* body = rb->body_;
        if (!body || !body->IsEnabled() || body->GetType() != b2_kinematicBody) continue;
        // A body frozen in place by its constraints still rests on what is under it.
        query.ownFull = rb->fullKinematicContacts_ || rb->type_ == RigidbodyType2D::Dynamic;
        for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
            query.own = f;
            world.QueryAABB(&query, f->GetAABB(0));
        }
    }
    for (Pair& p : pairs) {
        if (p.synthetic && !p.seen && !p.ended) p.ended = true;
        if (p.suspect) {
            p.suspect = false;
            p.ended = true;
        }
    }
}

bool WorldImpl::CanDeliver() const {
    // While a scene is being taken down nobody is left to tell. The manager clears its pointer
    // to a scene before destroying it, and drops the persistent scene only after the active one.
    return inPersistentScene ? sceneManager->activeScene() != nullptr : sceneManager->activeScene() == &scene;
}

void WorldImpl::MakeCollisions(const Pair& p, Collision2D& forA, Collision2D& forB) const {
    auto fill = [](Collision2D& c, Collider2D* own, Rigidbody2D* ownBody, Collider2D* other, Rigidbody2D* otherBody,
                   Vector2 relative) {
        c.collider = other;
        c.otherCollider = own;
        c.rigidbody = otherBody;
        c.otherRigidbody = ownBody;
        c.gameObject = other->gameObject();
        c.transform = &other->transform();
        c.relativeVelocity = relative;
    };
    fill(forA, p.a, p.bodyA, p.b, p.bodyB, p.relativeVelocity);
    fill(forB, p.b, p.bodyB, p.a, p.bodyA, -p.relativeVelocity);
    if (p.ended || !p.a->fixture_ || !p.b->fixture_) return;

    // One world manifold serves both sides; only the normal's sign differs.
    b2WorldManifold wm;
    int count = 0;
    bool aIsManifoldA = true;
    if (p.contact) {
        count = p.contact->GetManifold()->pointCount;
        if (count > 0) p.contact->GetWorldManifold(&wm);
        aIsManifoldA = ColliderOf(p.contact->GetFixtureA()) == p.a;
    } else if (p.manifold.pointCount > 0) {
        count = p.manifold.pointCount;
        aIsManifoldA = p.manifoldAIsPairA;
        const b2Fixture* ma = aIsManifoldA ? p.a->fixture_ : p.b->fixture_;
        const b2Fixture* mb = aIsManifoldA ? p.b->fixture_ : p.a->fixture_;
        wm.Initialize(&p.manifold, ma->GetBody()->GetTransform(), ma->GetShape()->m_radius,
                      mb->GetBody()->GetTransform(), mb->GetShape()->m_radius);
    }
    count = std::min(count, 2);
    if (count == 0) return;
    // Box2D's normal points from its first shape to its second; ours into the receiver.
    Vector2 intoA = aIsManifoldA ? -FromB2(wm.normal) : FromB2(wm.normal);
    forA.contactCount = forB.contactCount = count;
    for (int i = 0; i < count; ++i) {
        auto k = static_cast<size_t>(i);
        forA.points[k] = {FromB2(wm.points[i]), intoA, wm.separations[i]};
        forB.points[k] = {FromB2(wm.points[i]), -intoA, wm.separations[i]};
    }
    if (!p.began) {
        b2Vec2 at = wm.points[0];
        Vector2 va = FromB2(p.a->fixture_->GetBody()->GetLinearVelocityFromWorldPoint(at));
        Vector2 vb = FromB2(p.b->fixture_->GetBody()->GetLinearVelocityFromWorldPoint(at));
        forA.relativeVelocity = vb - va;
        forB.relativeVelocity = va - vb;
    }
}

void WorldImpl::DeliverSide(Collider2D& own, Rigidbody2D* ownBody, Collider2D& other, const Pair& pair,
                            EventKind kind, const Collision2D* info) {
    GameObject* targets[2] = {own.gameObject(), nullptr};
    if (ownBody && ownBody->gameObject() != own.gameObject()) targets[1] = ownBody->gameObject();
    for (GameObject* obj : targets) {
        if (!obj || obj->IsDestroyed() || !obj->activeInHierarchy()) continue;
        size_t n = obj->components().size();
        for (size_t i = 0; i < n && i < obj->components().size(); ++i) {
            Component* comp = obj->components()[i].get();
            if (!comp->isActiveAndEnabled()) continue;
            if (pair.trigger) {
                switch (kind) {
                    case EventKind::Enter: comp->OnTriggerEnter2D(&other); break;
                    case EventKind::Stay: comp->OnTriggerStay2D(&other); break;
                    case EventKind::Exit: comp->OnTriggerExit2D(&other); break;
                }
            } else {
                switch (kind) {
                    case EventKind::Enter: comp->OnCollisionEnter2D(*info); break;
                    case EventKind::Stay: comp->OnCollisionStay2D(*info); break;
                    case EventKind::Exit: comp->OnCollisionExit2D(*info); break;
                }
            }
        }
    }
}

void WorldImpl::DeliverPair(uint64_t key, uint32_t hint, EventKind kind) {
    // The table only shrinks during a pass, so the pair is usually still where it was.
    Pair* p = hint < pairs.size() && pairs[hint].key == key ? &pairs[hint] : FindPair(key);
    if (!p) return;
    if (kind == EventKind::Stay && p->ended) return;
    if (kind == EventKind::Exit && !p->enterDelivered) {
        RemovePair(key);
        return;
    }
    // Both sides are told before anything they do in their callbacks is: a copy, and the
    // contact data taken now, since a callback may end the pair or grow the table.
    Pair copy = *p;
    if (kind == EventKind::Enter) {
        p->enterDelivered = true;
        p->began = false;
    }
    Collision2D forA, forB;
    if (!copy.trigger) {
        MakeCollisions(copy, forA, forB);
    }
    bool deliver = CanDeliver();
    ++deliveryDepth;
    if (deliver) {
        DeliverSide(*copy.a, copy.bodyA, *copy.b, copy, kind, &forA);
        DeliverSide(*copy.b, copy.bodyB, *copy.a, copy, kind, &forB);
    }
    --deliveryDepth;
    if (kind == EventKind::Exit) RemovePair(key);
    FlushPendingExits();
}

void WorldImpl::FlushPendingExits() {
    if (deliveryDepth > 0 || flushing || stepping) return;
    flushing = true;
    for (size_t i = 0; i < pendingExits.size(); ++i) {
        uint64_t key = pendingExits[i];
        Pair* p = FindPair(key);
        if (!p || !p->ended) continue;
        if (!p->enterDelivered) {
            RemovePair(key);
            continue;
        }
        Pair copy = *p;
        Collision2D forA, forB;
        if (!copy.trigger) {
            MakeCollisions(copy, forA, forB);
        }
        // The pair leaves the table first, so a callback that looks finds it gone.
        RemovePair(key);
        if (CanDeliver()) {
            ++deliveryDepth;
            DeliverSide(*copy.a, copy.bodyA, *copy.b, copy, EventKind::Exit, &forA);
            DeliverSide(*copy.b, copy.bodyB, *copy.a, copy, EventKind::Exit, &forB);
            --deliveryDepth;
        }
    }
    pendingExits.clear();
    flushing = false;
}

void WorldImpl::Deliver() {
    events.clear();
    for (uint32_t i = 0; i < pairs.size(); ++i) {
        const Pair& p = pairs[i];
        if (p.began) {
            events.push_back({p.key, i, EventKind::Enter});
            if (p.ended) events.push_back({p.key, i, EventKind::Exit});
        } else if (p.ended) {
            events.push_back({p.key, i, EventKind::Exit});
        } else {
            // Two sleeping bodies have nothing new to say to each other.
            const b2Body* ba = p.a->fixture_ ? p.a->fixture_->GetBody() : nullptr;
            const b2Body* bb = p.b->fixture_ ? p.b->fixture_->GetBody() : nullptr;
            if (ba && bb && !ba->IsAwake() && !bb->IsAwake()) continue;
            events.push_back({p.key, i, EventKind::Stay});
        }
    }
    // Nested deliveries never touch this list (they go through pendingExits), so the pass
    // can walk it in place.
    inPass = true;
    for (size_t i = 0; i < events.size(); ++i) DeliverPair(events[i].key, events[i].hint, events[i].kind);
    inPass = false;
}

}  // namespace rb::detail
