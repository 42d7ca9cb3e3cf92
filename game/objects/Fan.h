#pragma once
// A fan blowing a column of wind straight up its object: a buoyancy area of the fan's width and
// height that carries the ball, with particles that show the draught.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace rb {
class BoxCollider2D;
class BuoyancyEffector2D;
class ParticleSystem;
}

namespace rb::game {

class Fan final : public Component {
public:
    static constexpr float kReferenceHeight = 13.5f;  // units: the column the particle lifetimes were tuned on
    static constexpr float kSurfaceBelowTop = 0.1f;   // units

    float width = 4;    // units
    float height = 10;  // units
    WeakRef<BoxCollider2D> boxCollider2D;
    WeakRef<ParticleSystem> particle1;  // the haze filling the column
    WeakRef<ParticleSystem> particle2;  // short gusts near the fan
    WeakRef<ParticleSystem> particle3;  // streaks that rise the whole column
    WeakRef<BuoyancyEffector2D> effector;

    void Start() override;
    // Fits the column and its particles to width and height; also when a designer changes them.
    void Layout();
};

}  // namespace rb::game
