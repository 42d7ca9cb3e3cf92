#pragma once
// Queries and settings for game code, against the world of the active scene. With no active
// scene (or no physics in it) queries find nothing. Layer masks: bit n stands for layer n.
// Queries see the bodies where the last step left them plus colliders made since; a ray that
// starts inside a collider does not report that collider, a box cast that starts overlapping
// one reports it at distance 0.
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/RaycastHit2D.h"

namespace rb {

class Collider2D;
class PhysicsWorld2D;

class Physics2D {
public:
    static constexpr uint32_t kAllLayers = 0xFFFFFFFFu;
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    static Vector2 gravity();                   // units/s², default (0, -9.81)
    static void SetGravity(Vector2 unitsPerSecondSquared);

    static std::optional<RaycastHit2D> Raycast(Vector2 origin, Vector2 direction, float distance = kInfinity,
                                               uint32_t layerMask = kAllLayers,
                                               QueryTriggers triggers = QueryTriggers::Hit);
    // Every hit along the ray, nearest first.
    static std::vector<RaycastHit2D> RaycastAll(Vector2 origin, Vector2 direction, float distance = kInfinity,
                                                uint32_t layerMask = kAllLayers,
                                                QueryTriggers triggers = QueryTriggers::Hit);
    // An unrotated box of the given size, centred on origin, swept along direction.
    static std::optional<RaycastHit2D> BoxCast(Vector2 origin, Vector2 size, Vector2 direction,
                                               float distance = kInfinity, uint32_t layerMask = kAllLayers,
                                               QueryTriggers triggers = QueryTriggers::Hit);
    static std::vector<RaycastHit2D> BoxCastAll(Vector2 origin, Vector2 size, Vector2 direction,
                                                float distance = kInfinity, uint32_t layerMask = kAllLayers,
                                                QueryTriggers triggers = QueryTriggers::Hit);
    // A circle swept along direction.
    static std::optional<RaycastHit2D> CircleCast(Vector2 origin, float radius, Vector2 direction,
                                                  float distance = kInfinity, uint32_t layerMask = kAllLayers,
                                                  QueryTriggers triggers = QueryTriggers::Hit);
    static std::vector<RaycastHit2D> CircleCastAll(Vector2 origin, float radius, Vector2 direction,
                                                   float distance = kInfinity, uint32_t layerMask = kAllLayers,
                                                   QueryTriggers triggers = QueryTriggers::Hit);
    // The "first" collider of an overlap is the one made earliest, so results do not depend on
    // the broad phase's order.
    static Collider2D* OverlapCircle(Vector2 center, float radius, uint32_t layerMask = kAllLayers,
                                     QueryTriggers triggers = QueryTriggers::Hit);
    static std::vector<Collider2D*> OverlapCircleAll(Vector2 center, float radius, uint32_t layerMask = kAllLayers,
                                                     QueryTriggers triggers = QueryTriggers::Hit);
    static Collider2D* OverlapPoint(Vector2 point, uint32_t layerMask = kAllLayers,
                                    QueryTriggers triggers = QueryTriggers::Hit);
    static std::vector<Collider2D*> OverlapPointAll(Vector2 point, uint32_t layerMask = kAllLayers,
                                                    QueryTriggers triggers = QueryTriggers::Hit);

    static bool GetIgnoreLayerCollision(int layerA, int layerB);
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static int NameToLayer(std::string_view name);
    static uint32_t GetMask(std::initializer_list<std::string_view> layerNames);

    // The active scene's world, made if the scene has none yet; null without an active scene.
    static PhysicsWorld2D* ActiveWorld();
};

}  // namespace rb
