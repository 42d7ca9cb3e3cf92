#pragma once
// The sun or the moon of a level's backdrop. It is so far away that it keeps its place on the
// screen while the camera scrolls, so it can be put where no HUD counter ever covers it.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace rb::game {

class SkyBody final : public Component {
public:
    // Where its centre sits in the view: fractions across and up from the bottom-left corner.
    // The default is left of the middle, below the first level's hint and clear of the counters and
    // of the pick-ups the shipped levels show at their start.
    Vector2 viewportPosition{0.36f, 0.64f};

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Puts it at its place in the main camera's view as the view is now; with no camera it stays
    // where it is. Its depth is kept.
    void Place();

private:
    void StopFollowing();

    uint32_t hook_ = 0;
};

}  // namespace rb::game
