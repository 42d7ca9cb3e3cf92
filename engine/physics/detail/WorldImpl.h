#pragma once
// Inside of PhysicsWorld2D: the Box2D world and the bookkeeping that ties it to the object tree.
// Only the physics module's sources include this header (it pulls in Box2D).
#include <box2d/box2d.h>
#include <box2d/b2_distance.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/RaycastHit2D.h"

namespace rb {

class Scene;
class SceneManager;
class GameObject;
class Collider2D;
class Rigidbody2D;
class BuoyancyEffector2D;
class PhysicsWorld2D;

namespace detail {

inline b2Vec2 ToB2(Vector2 v) { return {v.x, v.y}; }
inline Vector2 FromB2(const b2Vec2& v) { return {v.x, v.y}; }

// Changes whenever any transform on the chain from the object to its root changes, or the
// chain itself changes (reparenting).
uint64_t ChainSignature(const GameObject& object);

// A rigid frame (position and angle, no scale) as an affine map.
Affine2 RigidFrame(Vector2 position, float degrees);

// Two colliders that touch or overlap. `a` has the lower id.
struct Pair {
    uint64_t key = 0;
    Collider2D* a = nullptr;
    Collider2D* b = nullptr;
    // Their bodies when the pair began. A collider only changes body by leaving the world,
    // which ends its pairs first, so these hold for the pair's whole life, exit included.
    Rigidbody2D* bodyA = nullptr;
    Rigidbody2D* bodyB = nullptr;
    b2Contact* contact = nullptr;   // Box2D's contact while it touches; null for pairs we track ourselves
    b2Manifold manifold{};          // our own pairs keep their manifold here
    bool manifoldAIsPairA = true;   // which side the manifold's first shape is
    Vector2 relativeVelocity;       // velocity of b minus velocity of a, taken when the pair began
    bool trigger = false;
    bool synthetic = false;         // found by our kinematic pass, not by Box2D
    bool began = false;             // began in the step being delivered
    bool ended = false;
    bool enterDelivered = false;
    bool suspect = false;           // its contact was dropped by a body type change; must be found again
    bool seen = false;              // synthetic pairs: found again by this step's pass
};

class ContactListener final : public b2ContactListener {
public:
    explicit ContactListener(struct WorldImpl& w) : world_(w) {}
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;

private:
    struct WorldImpl& world_;
};

class ContactFilter final : public b2ContactFilter {
public:
    bool ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) override;
};

struct WorldImpl {
    WorldImpl(PhysicsWorld2D& owner, Scene& scene);
    ~WorldImpl();

    PhysicsWorld2D& owner;
    Scene& scene;
    SceneManager* sceneManager;  // outlives every scene it holds
    bool inPersistentScene;
    b2World world;
    ContactListener listener;
    ContactFilter filter;

    std::vector<Rigidbody2D*> bodies;
    std::vector<Collider2D*> colliders;
    std::vector<BuoyancyEffector2D*> effectors;
    std::vector<Pair> pairs;
    std::unordered_map<uint64_t, uint32_t> pairIndex;
    std::vector<uint64_t> pendingExits;
    int deliveryDepth = 0;
    bool flushing = false;
    bool stepping = false;
    bool inPass = false;             // delivering a step's callbacks
    bool inStep = false;             // anywhere inside Step, callbacks included
    bool suspendEnds = false;
    uint32_t nextColliderId = 1;
    uint64_t settingsVersion = 0;
    double lastSolverSeconds = 0.0;

    // Bodies and colliders.
    void AddBody(Rigidbody2D& rb);
    void RemoveBody(Rigidbody2D& rb);
    void AddCollider(Collider2D& c);
    void RemoveCollider(Collider2D& c);
    void Attach(Collider2D& c);
    // Puts each body moved by the last step at the pose `alpha` (0..1) of the way from the pose
    // before that step to the one after it; the next step starts from the stepped pose again.
    void ShowBetweenSteps(float alpha);
    void ShowSteppedPose(Rigidbody2D& rb);
    void WritePose(Rigidbody2D& rb, Vector2 position, float degrees);
    void Detach(Collider2D& c);
    Rigidbody2D* FindOwner(const Collider2D& c) const;
    void RebuildShape(Collider2D& c);
    void ApplyFilter(Collider2D& c);
    void ApplyMass(Rigidbody2D& rb);
    void ApplyType(Rigidbody2D& rb);
    b2BodyType EffectiveType(const Rigidbody2D& rb) const;
    Affine2 BodyFrameOf(const Collider2D& c) const;
    void WakeTouching(b2Body* body);
    void SetTrigger(Collider2D& c, bool trigger);

    // Contacts.
    static uint64_t KeyOf(const Collider2D& x, const Collider2D& y);
    Pair* FindPair(uint64_t key);
    Pair& AddPair(Collider2D& x, Collider2D& y);
    void RemovePair(uint64_t key);
    // Ends every tracked pair of the collider; their exits run at the next flush.
    void EndPairsOf(const Collider2D& c);
    void SuspectPairsOf(const Rigidbody2D& rb);
    void FlushPendingExits();

    // The step.
    void Step(float dt);
    void SyncBeforeStep(float dt);
    void ApplyBuoyancy();
    void AfterStep();
    void KinematicPass();
    void Deliver();
    enum class EventKind : uint8_t { Enter, Stay, Exit };
    struct Event {
        uint64_t key;
        uint32_t hint;  // index in pairs when the pass began
        EventKind kind;
    };
    std::vector<Event> events;  // scratch for the delivery pass
    void DeliverPair(uint64_t key, uint32_t hint, EventKind kind);
    void DeliverSide(Collider2D& own, Rigidbody2D* ownBody, Collider2D& other, const Pair& pair, EventKind kind,
                     const Collision2D* info);
    void MakeCollisions(const Pair& pair, Collision2D& forA, Collision2D& forB) const;
    bool CanDeliver() const;

    // Queries.
    bool Accepts(const b2Fixture* f, uint32_t mask, QueryTriggers triggers) const;
    void Raycast(Vector2 origin, Vector2 direction, float distance, uint32_t mask, QueryTriggers triggers,
                 bool all, std::vector<RaycastHit2D>& out) const;
    void BoxCast(Vector2 origin, Vector2 size, Vector2 direction, float distance, uint32_t mask,
                 QueryTriggers triggers, bool all, std::vector<RaycastHit2D>& out) const;
    void CircleCast(Vector2 origin, float radius, Vector2 direction, float distance, uint32_t mask,
                    QueryTriggers triggers, bool all, std::vector<RaycastHit2D>& out) const;
    // Sweeps a convex shape (centred on origin, half extents `half`) by conservative advancement.
    void ShapeCast(const b2DistanceProxy& shape, Vector2 half, Vector2 origin, Vector2 direction, float distance,
                   uint32_t mask, QueryTriggers triggers, bool all, std::vector<RaycastHit2D>& out) const;
    void OverlapCircle(Vector2 center, float radius, uint32_t mask, QueryTriggers triggers,
                       std::vector<Collider2D*>& out) const;
    void OverlapPoint(Vector2 point, uint32_t mask, QueryTriggers triggers, std::vector<Collider2D*>& out) const;
};

Collider2D* ColliderOf(const b2Fixture* f);
// A distance proxy of the fixture's exact outline (without Box2D's polygon skin).
b2DistanceProxy CoreProxy(const b2Fixture* f);

// Area (square units) and centroid of the part of a fixture below the world line y = surface.
struct Submerged {
    float area = 0.0f;
    float totalArea = 0.0f;
    Vector2 centroid;
};
Submerged SubmergedPart(const b2Fixture& f, float surfaceY);

}  // namespace detail
}  // namespace rb
