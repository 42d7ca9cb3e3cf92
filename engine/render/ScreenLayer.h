#pragma once
// Base of what draws over the world in canvas units: the interface's canvases, screen
// transitions, debug overlays. Layers draw after every world renderer, lowest order first.
#include "engine/core/Component.h"

namespace rb {

class RenderRegistry;
class ScreenDrawList;

class ScreenLayer : public Component {
public:
    // Canvas sorting order; ties keep scene order.
    virtual int ScreenSortingOrder() const = 0;
    // Called once per rendered frame while enabled and active, after every world renderer.
    virtual void DrawScreen(ScreenDrawList& draw) = 0;

protected:
    // Listed with the frame's screen layers while enabled and active.
    void OnEngineEnable() override;
    void OnEngineDisable() override;

private:
    RenderRegistry* registry_ = nullptr;  // the engine's, while listed
};

}  // namespace rb
