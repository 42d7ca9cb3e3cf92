/*
 * Chooses the camera a frame is drawn through and converts between world units and the 1280x720
 * canvas. Cameras enter the engine's RenderRegistry when enabled and leave it when disabled, and
 * Main looks only through that list. The view and both conversions derive from HalfHeight, so they
 * agree on the scale.
 */
#include "engine/render/Camera.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/RenderRegistry.h"

namespace rb {

Camera* Camera::Main() {
    Engine* engine = Engine::Current();
    if (!engine) return nullptr;
    RenderRegistry* registry = RenderRegistry::Find(*engine);
    if (!registry || registry->cameras.empty()) return nullptr;
    const Scene* active = engine->scenes().activeScene();
    Camera* first = nullptr;
    Camera* tagged = nullptr;
    // The active scene is passed over before the persistent one and neither result is overwritten.
    // A tagged camera in the persistent scene still beats an untagged one in the active scene.
    auto look = [&](bool persistent) {
        for (Camera* c : registry->cameras.Items()) {
            const Scene* s = c->scene();
            if (persistent ? !s->isPersistent() : s != active) continue;
            if (!c->isActiveAndEnabled() || c->gameObject()->IsDestroyed()) continue;
            if (!first) first = c;
            if (!tagged && c->gameObject()->CompareTag("MainCamera")) tagged = c;
        }
    };
    if (active) look(false);
    look(true);
    return tagged ? tagged : first;
}

void Camera::OnEngineEnable() {
    registry_ = &RenderRegistry::Get(scene()->engine());
    registry_->cameras.Add(this);
}

void Camera::OnEngineDisable() {
    if (registry_) registry_->cameras.Remove(this);
    registry_ = nullptr;
}

float Camera::HalfHeight() const {
    // Both values are held at 0.01 or more to avoid dividing by zero here and in PixelsPerUnit.
    // Size 3.6 at zoom 2 gives 1.8, or 200 px per unit.
    float z = zoom > 0.01f ? zoom : 0.01f;
    float size = orthographicSize > 0.01f ? orthographicSize : 0.01f;
    return size / z;
}

Vector2 Camera::Center() const {
    Vector3 p = transform().Position();
    return {p.x, p.y};
}

Rect Camera::ViewRect() const {
    Vector2 c = Center();
    float hw = HalfWidth(), hh = HalfHeight();
    return {c.x - hw, c.y - hh, 2 * hw, 2 * hh};
}

Vector2 Camera::WorldToCanvas(Vector2 world) const {
    Vector2 c = Center();
    float ppu = PixelsPerUnit();
    // (640, 360) is the canvas centre, where the camera's own position lands.
    return {640.0f + (world.x - c.x) * ppu, 360.0f + (world.y - c.y) * ppu};
}

Vector2 Camera::CanvasToWorld(Vector2 canvas) const {
    Vector2 c = Center();
    float ppu = PixelsPerUnit();
    return {c.x + (canvas.x - 640.0f) / ppu, c.y + (canvas.y - 360.0f) / ppu};
}

}  // namespace rb
