#pragma once
// What the frame draws and looks through, kept as components are enabled and disabled: the
// cameras, the world renderers and the screen layers of the loaded scenes. One per engine, in the
// persistent scene, so it outlives every component listed in it.
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"

namespace rb {

class Camera;
class Engine;
class Renderer;
class ScreenLayer;

class RenderRegistry : public SceneService {
public:
    explicit RenderRegistry(Scene&) {}
    static RenderRegistry& Get(Engine& engine);
    // None until something registered or asked for it.
    static RenderRegistry* Find(Engine& engine);

    ComponentRegistry<Camera> cameras;
    ComponentRegistry<Renderer> renderers;
    ComponentRegistry<ScreenLayer> screenLayers;
};

}  // namespace rb
