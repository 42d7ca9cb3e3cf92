#pragma once
// A pool of water: a buoyancy area over the water object's box. Its top lies a little below the
// drawn surface, so the ball floats with its crown out of the water.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace rb {
class BoxCollider2D;
class BuoyancyEffector2D;
}

namespace rb::game {

class Water final : public Component {
public:
    WeakRef<BoxCollider2D> collider2D;  // on `water`, which is scaled to the pool's size
    WeakRef<GameObject> water;          // its vertical local scale is the water's height
    float deltaSurface = 0.25f;         // world units from the box's top down to the surface
    float deltaCollider = 0.5f;         // world units from the water's top down to the box's top
    WeakRef<BuoyancyEffector2D> effect;

    void Start() override;
};

}  // namespace rb::game
