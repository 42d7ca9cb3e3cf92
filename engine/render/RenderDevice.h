#pragma once
// Where frames go. Two back ends: an SDL renderer on a window, and a headless one that draws with
// our own rasteriser into a picture in memory (no video driver needed), so tests and tools can
// read frames back.
#include <memory>
#include <optional>
#include <string>

#include "engine/render/DrawList.h"
#include "engine/render/Image.h"
#include "engine/render/Letterbox.h"

namespace rb {

struct WindowSettings {
    std::string title = "Rollbound";
    int width = 1280, height = 720;   // px
    bool fullscreen = false;
    bool vsync = true;
    bool resizable = true;
};

// x' = x * scaleX + offsetX, y' = y * scaleY + offsetY: how list units land on pixels.
struct PixelMap {
    float scaleX = 1, scaleY = 1, offsetX = 0, offsetY = 0;
    Vector2 Apply(Vector2 p) const { return {p.x * scaleX + offsetX, p.y * scaleY + offsetY}; }
    Vector2 Inverse(Vector2 px) const { return {(px.x - offsetX) / scaleX, (px.y - offsetY) / scaleY}; }
};

class RenderDevice {
public:
    // A headless device of the given pixel size. Never fails for sane sizes.
    static std::unique_ptr<RenderDevice> CreateHeadless(int width = 1280, int height = 720);
    // Opens a window; none (with `error`) when the video driver refuses.
    static std::unique_ptr<RenderDevice> CreateWindowed(const WindowSettings& settings, std::string& error);
    ~RenderDevice();
    RenderDevice(const RenderDevice&) = delete;
    RenderDevice& operator=(const RenderDevice&) = delete;

    bool headless() const;
    // Output size in px (the window's drawable size, or the surface's).
    int width() const;
    int height() const;
    Letterbox letterbox() const { return Letterbox::Fit(width(), height()); }
    // The window was resized or changed fullscreen; re-reads the size.
    void OnResized();
    // The renderer lost its textures (SDL_RENDER_DEVICE_RESET): they are made again as drawn.
    void OnDeviceReset();
    void SetFullscreen(bool fullscreen);
    // The window's id for matching SDL window events; 0 when headless.
    uint32_t windowId() const;
    // Whether presenting waits for the display (the renderer took vsync); false headless.
    bool vsync() const;
    // Refresh rate of the display the window is on, in Hz; 0 when headless or not known.
    int refreshRate() const;

    // Clears the whole output to the bar colour and the canvas area to `background`.
    void BeginFrame(Color background, Color barColor = Color::black());
    // Draws a sorted list. `toPixels` maps the list's units into window px.
    void Draw(const DrawList& list, const PixelMap& toPixels);
    void Present();
    // Headless: makes the frame's pixels now instead of at the first read (benchmarks of the
    // rasteriser). Once per frame; nothing on a window.
    void Finish() const;
    // The last drawn frame (before Present on a window). None if the back end cannot read back.
    // Headless, the pixels of a frame are made here, on the first read of that frame.
    std::optional<Image> ReadPixels() const;

    // Number of device draw calls in the last frame (batches), for the benchmark.
    int drawCalls() const;

private:
    RenderDevice();
    void DrawSoftware(const DrawList& list, const PixelMap& toPixels) const;
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace rb
