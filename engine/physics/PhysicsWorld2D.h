#pragma once
// The 2D world of one scene (a Box2D world). Made on first use through scene.Service; it steps
// itself on every fixed step of the engine (after FixedUpdate), moves the objects of its bodies,
// then delivers the contact and trigger callbacks it collected during the step.
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/core/Scene.h"
#include "engine/physics/RaycastHit2D.h"

namespace rb {

class Collider2D;
namespace detail {
struct WorldImpl;
}

class PhysicsWorld2D final : public SceneService {
public:
    explicit PhysicsWorld2D(Scene& scene);
    ~PhysicsWorld2D() override;

    Scene& scene() const { return *scene_; }

    // One physics step of dt seconds, then the callbacks. The engine's fixed step calls it.
    void Step(float dt);

    std::optional<RaycastHit2D> Raycast(Vector2 origin, Vector2 direction, float distance, uint32_t layerMask,
                                        QueryTriggers triggers) const;
    std::vector<RaycastHit2D> RaycastAll(Vector2 origin, Vector2 direction, float distance, uint32_t layerMask,
                                         QueryTriggers triggers) const;
    std::optional<RaycastHit2D> BoxCast(Vector2 origin, Vector2 size, Vector2 direction, float distance,
                                        uint32_t layerMask, QueryTriggers triggers) const;
    std::vector<RaycastHit2D> BoxCastAll(Vector2 origin, Vector2 size, Vector2 direction, float distance,
                                         uint32_t layerMask, QueryTriggers triggers) const;
    std::optional<RaycastHit2D> CircleCast(Vector2 origin, float radius, Vector2 direction, float distance,
                                           uint32_t layerMask, QueryTriggers triggers) const;
    std::vector<RaycastHit2D> CircleCastAll(Vector2 origin, float radius, Vector2 direction, float distance,
                                            uint32_t layerMask, QueryTriggers triggers) const;
    Collider2D* OverlapCircle(Vector2 center, float radius, uint32_t layerMask, QueryTriggers triggers) const;
    std::vector<Collider2D*> OverlapCircleAll(Vector2 center, float radius, uint32_t layerMask,
                                              QueryTriggers triggers) const;
    Collider2D* OverlapPoint(Vector2 point, uint32_t layerMask, QueryTriggers triggers) const;
    std::vector<Collider2D*> OverlapPointAll(Vector2 point, uint32_t layerMask, QueryTriggers triggers) const;

    // Touching pairs being tracked (contacts and trigger overlaps), for tests and benchmarks.
    size_t ContactPairCount() const;
    // Time of the last Box2D step alone, for the benchmark. Seconds.
    double lastSolverSeconds() const;

    detail::WorldImpl& impl() const { return *impl_; }

private:
    Scene* scene_;
    Engine::HookId hook_ = 0;
    Engine::HookId betweenHook_ = 0;  // with interpolateBodies
    std::unique_ptr<detail::WorldImpl> impl_;
};

}  // namespace rb
