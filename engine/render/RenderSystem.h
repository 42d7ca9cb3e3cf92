#pragma once
// Draws a frame in the engine's Render phase: takes the enabled renderers and screen layers of
// the loaded scenes from the engine's registry, updates visibility (and the OnBecameVisible/Invisible calls), then draws
// world renderers by sorting layer, order and z through the main camera, and the screen layers
// over them in sorting order. Without a device it still does the visibility work.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/DrawList.h"
#include "engine/render/Image.h"

namespace rb {

class Camera;
class Renderer;
class RenderDevice;

struct RenderStats {
    int renderers = 0;       // enabled renderers found
    int drawnRenderers = 0;  // of those, inside the main camera's view
    int screenLayers = 0;
    int triangles = 0;
    int drawCalls = 0;
};

class RenderSystem {
public:
    // Hooks itself into the engine's Render phase until destroyed. `device` may be null.
    RenderSystem(Engine& engine, RenderDevice* device);
    ~RenderSystem();
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    // The system of the current engine, if one was made.
    static RenderSystem* Current();

    RenderDevice* device() const { return device_; }
    void SetDevice(RenderDevice* device) { device_ = device; }
    // Colour when no camera exists.
    Color clearColor = Color::black();
    // Present after drawing (off for tools that only read frames back).
    bool present = true;

    // Runs the whole render step now (the hook calls this).
    void RenderFrame();
    // Reads back the last frame; none without a device that can read back.
    std::optional<Image> Capture() const;
    bool SaveScreenshot(const std::string& path, std::string& error) const;

    const RenderStats& stats() const { return stats_; }

private:
    void UpdateVisibility(const std::vector<Renderer*>& renderers, const std::vector<Rect>& views);
    Engine& engine_;
    RenderDevice* device_;
    Engine::HookId hook_ = 0;
    DrawList world_, screen_;
    RenderStats stats_;
    std::vector<Renderer*> frameRenderers_;
    std::vector<std::optional<Rect>> bounds_;  // of frameRenderers_, from the visibility pass
    bool boundsStale_ = false;                 // a visibility listener ran since they were taken
    RenderSystem* previous_ = nullptr;
};

}  // namespace rb
