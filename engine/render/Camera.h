#pragma once
// An orthographic view of the world. The canvas is always 16:9 (letterboxed), so the view is
// 2 x orthographicSize units tall and 16/9 of that wide, centred on the camera's object.
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace rb {

class RenderRegistry;

class Camera final : public Component {
public:
    float orthographicSize = 3.6f;   // units: half the view's height (3.6 = 100 px per unit)
    float zoom = 1.0f;               // > 1 shows less of the world
    Color backgroundColor = Color::FromRGBA8(30, 30, 46);
    int depth = 0;                   // lower draws first when several cameras render

    // The camera the frame draws through: an enabled camera tagged "MainCamera", else the first
    // (the active scene's before the persistent scene's, each in tree order). Read from the
    // engine's list of enabled cameras, not searched for.
    static Camera* Main();

    float Aspect() const { return 1280.0f / 720.0f; }
    float HalfHeight() const;
    float HalfWidth() const { return HalfHeight() * Aspect(); }
    Vector2 Center() const;
    Rect ViewRect() const;
    // World point to canvas point (1280x720, origin bottom-left, y up) and back.
    Vector2 WorldToCanvas(Vector2 world) const;
    Vector2 CanvasToWorld(Vector2 canvas) const;
    // Canvas px per world unit.
    float PixelsPerUnit() const { return 360.0f / HalfHeight(); }

private:
    // Listed with the engine's cameras while enabled and active.
    void OnEngineEnable() override;
    void OnEngineDisable() override;
    RenderRegistry* registry_ = nullptr;
};

}  // namespace rb
