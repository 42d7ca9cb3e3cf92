#pragma once
// The one place that reads SDL events: keys, mouse, fingers, game controllers and window focus
// become InputSystem calls. The app passes every polled event to Feed before Engine::Tick.
#include <map>
#include <memory>

#include "engine/input/CanvasViewport.h"

union SDL_Event;

namespace rb {

class InputSystem;

class SdlInputFeeder {
public:
    explicit SdlInputFeeder(InputSystem& input);
    ~SdlInputFeeder();
    SdlInputFeeder(const SdlInputFeeder&) = delete;
    SdlInputFeeder& operator=(const SdlInputFeeder&) = delete;

    // Window pixels to canvas mapping; the feeder follows window resizes by itself. The size is
    // the window's (SDL_GetWindowSize, the units of mouse events), not the drawable's, which
    // differs on high-density screens.
    void SetViewport(const CanvasViewport& viewport) { viewport_ = viewport; }
    void SetWindowSize(int width, int height) {
        viewport_.windowWidth = static_cast<float>(width);
        viewport_.windowHeight = static_cast<float>(height);
    }
    const CanvasViewport& viewport() const { return viewport_; }

    // Opens the controllers already plugged in (hot-plugged ones arrive as events).
    void OpenConnectedControllers();
    // Returns true when the event was input (consumed), false for everything else.
    bool Feed(const SDL_Event* event);

private:
    void OpenController(int deviceIndex);
    void CloseController(int instanceId);

    InputSystem* input_;
    CanvasViewport viewport_;
    struct Controllers;
    std::unique_ptr<Controllers> controllers_;
};

}  // namespace rb
