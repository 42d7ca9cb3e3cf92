#pragma once
// Under a level's map there is nothing to land on: a ball that drops out of a bottomless pit
// dies as soon as it is out of sight, and its death is shown where it fell: the ball is held at
// the bottom edge of the screen over the pit while it bursts, until the level revives it at its
// checkpoint.
#include "engine/core/Component.h"

namespace rb::game {

class FallGuard final : public Component {
public:
    static constexpr float kDepthBelowMap = 1.0f;  // world units under the map's bottom edge: out of sight
    static constexpr float kShownAboveMap = 0.6f;  // world units over it, where the death plays

    float mapBottom = 0;  // world y of the map's bottom edge

    void Update() override;
    bool holding() const { return _holding; }

private:
    void Release();

    bool _holding = false;
    bool _hooked = false;
};

}  // namespace rb::game
