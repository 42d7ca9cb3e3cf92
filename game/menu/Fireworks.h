#pragma once
// The celebration of a won level or a new skin: a few bursts at random moments and places over
// the upper half of the screen, each a coloured flash with a ring of sparks that removes itself.
#include <functional>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace rb {
class GameObject;
}

namespace rb::game {

struct Fireworks {
    static constexpr int kCount = 5;
    static constexpr float kMinWaitSeconds = 0.2f;  // scaled time, before each burst
    static constexpr float kMaxWaitSeconds = 1.0f;
    // Where bursts go, in the units of the game's view; a caller's canvasUnitsPerUnit maps
    // them onto its canvas.
    static constexpr float kMinX = -10.0f, kMaxX = 10.0f;
    static constexpr float kMinY = 2.0f, kMaxY = 6.0f;
};

// Builds one burst under `parent` (made in canvas units); it plays once and removes itself.
using FireworkMaker = std::function<GameObject*(GameObject& parent)>;

struct FireworkLook {
    int sparks = 12;
    float seconds = 1.0f;
    float flashSize = 200;   // canvas units
    float sparkReach = 150;  // canvas units from the centre
    float sparkSize = 26;
    bool unscaledTime = false;  // a popup over a paused game still celebrates
};

GameObject* MakeFirework(GameObject& parent, const FireworkLook& look);

// The bursts, one after another, under `parent`; an unset maker or a parent gone ends nothing
// early but places nothing. Start it on a component of `parent` so it stops with it.
Routine PlayFireworks(WeakRef<GameObject> parent, FireworkMaker make, float canvasUnitsPerUnit);

}  // namespace rb::game
