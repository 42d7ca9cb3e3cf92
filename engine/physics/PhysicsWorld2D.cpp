/*
 * Ties one scene's physics world to the engine's frame and passes the real work to WorldImpl. Two
 * engine hooks drive it: one steps the world on each fixed step, the other, added only with
 * interpolateBodies, passes on how far the time has run between steps. Queries let WorldImpl fill
 * a local vector, then return the whole list or just its front. The hooks capture this, so they
 * must be removed before the world goes away.
 */
#include "engine/physics/PhysicsWorld2D.h"

#include "engine/physics/detail/WorldImpl.h"

namespace rb {

// scene_ is declared before impl_ and so is set first; WorldImpl receives *this while this object
// is still being built, when scene() already works but impl() does not.
PhysicsWorld2D::PhysicsWorld2D(Scene& scene)
    : scene_(&scene), impl_(std::make_unique<detail::WorldImpl>(*this, scene)) {
    Engine& engine = scene.engine();
    // The step length is read inside the hook, so a changed fixedDeltaTime counts from the next
    // step on.
    hook_ = engine.AddHook(FramePhase::Physics, [this] {
        // A scene loading in the background holds still until it is shown.
        if (scene_->isActivated()) Step(scene_->engine().time().fixedDeltaTime);
    });
    // Read once, here: switching the setting later does not affect a world that already exists.
    if (engine.settings().interpolateBodies)
        betweenHook_ = engine.AddHook(FramePhase::AfterFixedSteps, [this] {
            const TimeState& t = scene_->engine().time();
            if (scene_->isActivated() && t.fixedDeltaTime > 0)
                impl_->ShowBetweenSteps(static_cast<float>(t.fixedAccumulator / t.fixedDeltaTime));
        });
}

PhysicsWorld2D::~PhysicsWorld2D() {
    // Runs before impl_ is destroyed, so no hook can reach a dead world. The scene's engine must
    // still exist at this point.
    scene_->engine().RemoveHook(hook_);
    // 0 means the second hook was never added.
    if (betweenHook_) scene_->engine().RemoveHook(betweenHook_);
}

void PhysicsWorld2D::Step(float dt) { impl_->Step(dt); }

std::optional<RaycastHit2D> PhysicsWorld2D::Raycast(Vector2 origin, Vector2 direction, float distance,
                                                    uint32_t layerMask, QueryTriggers triggers) const {
    std::vector<RaycastHit2D> hits;
    // The false asks for a single hit, where RaycastAll passes true; the other arguments are the
    // same.
    impl_->Raycast(origin, direction, distance, layerMask, triggers, false, hits);
    if (hits.empty()) return std::nullopt;
    return hits.front();
}

std::vector<RaycastHit2D> PhysicsWorld2D::RaycastAll(Vector2 origin, Vector2 direction, float distance,
                                                     uint32_t layerMask, QueryTriggers triggers) const {
    std::vector<RaycastHit2D> hits;
    impl_->Raycast(origin, direction, distance, layerMask, triggers, true, hits);
    return hits;
}

std::optional<RaycastHit2D> PhysicsWorld2D::BoxCast(Vector2 origin, Vector2 size, Vector2 direction, float distance,
                                                    uint32_t layerMask, QueryTriggers triggers) const {
    std::vector<RaycastHit2D> hits;
    impl_->BoxCast(origin, size, direction, distance, layerMask, triggers, false, hits);
    if (hits.empty()) return std::nullopt;
    // Nothing is sorted here, so the hit to report has to be first in the list WorldImpl fills.
    return hits.front();
}

std::vector<RaycastHit2D> PhysicsWorld2D::BoxCastAll(Vector2 origin, Vector2 size, Vector2 direction,
                                                     float distance, uint32_t layerMask,
                                                     QueryTriggers triggers) const {
    std::vector<RaycastHit2D> hits;
    impl_->BoxCast(origin, size, direction, distance, layerMask, triggers, true, hits);
    return hits;
}

std::optional<RaycastHit2D> PhysicsWorld2D::CircleCast(Vector2 origin, float radius, Vector2 direction,
                                                       float distance, uint32_t layerMask,
                                                       QueryTriggers triggers) const {
    std::vector<RaycastHit2D> hits;
    // Follows the same pattern as Raycast and BoxCast; a change to how single hits are chosen
    // belongs in all three.
    impl_->CircleCast(origin, radius, direction, distance, layerMask, triggers, false, hits);
    if (hits.empty()) return std::nullopt;
    return hits.front();
}

std::vector<RaycastHit2D> PhysicsWorld2D::CircleCastAll(Vector2 origin, float radius, Vector2 direction,
                                                        float distance, uint32_t layerMask,
                                                        QueryTriggers triggers) const {
    std::vector<RaycastHit2D> hits;
    impl_->CircleCast(origin, radius, direction, distance, layerMask, triggers, true, hits);
    return hits;
}

Collider2D* PhysicsWorld2D::OverlapCircle(Vector2 center, float radius, uint32_t layerMask,
                                          QueryTriggers triggers) const {
    std::vector<Collider2D*> found;
    impl_->OverlapCircle(center, radius, layerMask, triggers, found);
    // Overlaps have no single-result flag: the full list is collected even for one collider, so
    // this saves no search work over OverlapCircleAll. The promise that the earliest made collider
    // comes first rests on the order of WorldImpl's list.
    return found.empty() ? nullptr : found.front();
}

std::vector<Collider2D*> PhysicsWorld2D::OverlapCircleAll(Vector2 center, float radius, uint32_t layerMask,
                                                          QueryTriggers triggers) const {
    std::vector<Collider2D*> found;
    impl_->OverlapCircle(center, radius, layerMask, triggers, found);
    return found;
}

Collider2D* PhysicsWorld2D::OverlapPoint(Vector2 point, uint32_t layerMask, QueryTriggers triggers) const {
    std::vector<Collider2D*> found;
    impl_->OverlapPoint(point, layerMask, triggers, found);
    // Relies on the list order in the same way as OverlapCircle.
    return found.empty() ? nullptr : found.front();
}

std::vector<Collider2D*> PhysicsWorld2D::OverlapPointAll(Vector2 point, uint32_t layerMask,
                                                         QueryTriggers triggers) const {
    std::vector<Collider2D*> found;
    impl_->OverlapPoint(point, layerMask, triggers, found);
    return found;
}

// Reads the live pair table, so the count can differ before and after a step.
size_t PhysicsWorld2D::ContactPairCount() const { return impl_->pairs.size(); }
double PhysicsWorld2D::lastSolverSeconds() const { return impl_->lastSolverSeconds; }

}  // namespace rb
