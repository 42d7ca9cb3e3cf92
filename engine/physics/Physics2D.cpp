/*
 * Forwards static calls from game code to two places: settings calls go to the one process-wide
 * PhysicsSettings, and queries go to the physics world of the scene that is active at the moment
 * of the call. Each query looks the world up again through ActiveWorld, so nothing here has to be
 * refreshed when the active scene changes. Without a world a query returns the same empty result
 * as one that hit nothing.
 */
#include "engine/physics/Physics2D.h"

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/PhysicsWorld2D.h"

namespace rb {

Vector2 Physics2D::gravity() { return PhysicsSettings::Global().gravity; }
// Writes the shared field directly; unlike a change of the layer matrix, this leaves version() as
// it was.
void Physics2D::SetGravity(Vector2 g) { PhysicsSettings::Global().gravity = g; }

// Service makes the world on first use, so even a plain query can construct one and register its
// engine hooks. The scene holds the world; ask again after a scene change instead of keeping the
// pointer.
PhysicsWorld2D* Physics2D::ActiveWorld() {
    Engine* engine = Engine::Current();
    if (!engine) return nullptr;
    Scene* scene = engine->scenes().activeScene();
    if (!scene) return nullptr;
    return &scene->Service<PhysicsWorld2D>();
}

std::optional<RaycastHit2D> Physics2D::Raycast(Vector2 o, Vector2 d, float dist, uint32_t mask, QueryTriggers t) {
    auto* w = ActiveWorld();
    return w ? w->Raycast(o, d, dist, mask, t) : std::nullopt;
}
std::vector<RaycastHit2D> Physics2D::RaycastAll(Vector2 o, Vector2 d, float dist, uint32_t mask, QueryTriggers t) {
    auto* w = ActiveWorld();
    // The empty vector is spelled out because both branches of the conditional need a common type.
    return w ? w->RaycastAll(o, d, dist, mask, t) : std::vector<RaycastHit2D>{};
}
std::optional<RaycastHit2D> Physics2D::BoxCast(Vector2 o, Vector2 size, Vector2 d, float dist, uint32_t mask,
                                               QueryTriggers t) {
    auto* w = ActiveWorld();
    return w ? w->BoxCast(o, size, d, dist, mask, t) : std::nullopt;
}
std::vector<RaycastHit2D> Physics2D::BoxCastAll(Vector2 o, Vector2 size, Vector2 d, float dist, uint32_t mask,
                                                QueryTriggers t) {
    auto* w = ActiveWorld();
    return w ? w->BoxCastAll(o, size, d, dist, mask, t) : std::vector<RaycastHit2D>{};
}
std::optional<RaycastHit2D> Physics2D::CircleCast(Vector2 o, float r, Vector2 d, float dist, uint32_t mask,
                                                  QueryTriggers t) {
    auto* w = ActiveWorld();
    return w ? w->CircleCast(o, r, d, dist, mask, t) : std::nullopt;
}
std::vector<RaycastHit2D> Physics2D::CircleCastAll(Vector2 o, float r, Vector2 d, float dist, uint32_t mask,
                                                   QueryTriggers t) {
    auto* w = ActiveWorld();
    return w ? w->CircleCastAll(o, r, d, dist, mask, t) : std::vector<RaycastHit2D>{};
}
Collider2D* Physics2D::OverlapCircle(Vector2 c, float r, uint32_t mask, QueryTriggers t) {
    auto* w = ActiveWorld();
    // Null means either no world or no collider found; a caller that must tell them apart checks
    // ActiveWorld first.
    return w ? w->OverlapCircle(c, r, mask, t) : nullptr;
}
std::vector<Collider2D*> Physics2D::OverlapCircleAll(Vector2 c, float r, uint32_t mask, QueryTriggers t) {
    auto* w = ActiveWorld();
    return w ? w->OverlapCircleAll(c, r, mask, t) : std::vector<Collider2D*>{};
}
Collider2D* Physics2D::OverlapPoint(Vector2 p, uint32_t mask, QueryTriggers t) {
    auto* w = ActiveWorld();
    return w ? w->OverlapPoint(p, mask, t) : nullptr;
}
std::vector<Collider2D*> Physics2D::OverlapPointAll(Vector2 p, uint32_t mask, QueryTriggers t) {
    auto* w = ActiveWorld();
    return w ? w->OverlapPointAll(p, mask, t) : std::vector<Collider2D*>{};
}

// Layer numbers outside 0-31 wrap in the settings: 32 is read as layer 0 and -1 as layer 31.
bool Physics2D::GetIgnoreLayerCollision(int a, int b) { return PhysicsSettings::Global().GetIgnoreLayerCollision(a, b); }
void Physics2D::IgnoreLayerCollision(int a, int b, bool ignore) {
    // Applies to the worlds of all scenes, not only the active one, because the matrix is shared.
    PhysicsSettings::Global().IgnoreLayerCollision(a, b, ignore);
}
int Physics2D::NameToLayer(std::string_view name) { return PhysicsSettings::Global().NameToLayer(name); }
uint32_t Physics2D::GetMask(std::initializer_list<std::string_view> names) {
    // Names on layers 0 and 3 give 1 + 8 = 9; if no name is known the mask is 0, which selects no
    // layer.
    return PhysicsSettings::Global().GetMask(names);
}

}  // namespace rb
