#pragma once
// Under a level's map there is nothing to land on: a ball that drops out of a bottomless pit
// dies once it is this far below the map, and revives at its checkpoint, instead of falling for
// ever out of sight with the level stuck.
#include "engine/core/Component.h"

namespace rb::game {

class FallGuard final : public Component {
public:
    static constexpr float kDepthBelowMap = 3.0f;  // world units under the map's bottom edge

    float mapBottom = 0;  // world y of the map's bottom edge

    void Update() override;
};

}  // namespace rb::game
