#pragma once
// Relay: raises completeEvent when this object's particle effect has stopped (its last
// particle gone), so a level can chain an operation to the end of a burst.
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace rb {
class ParticleSystem;
}

namespace rb::game {

class ParticleCallback final : public Component {
public:
    SceneEvent completeEvent;

    void Awake() override;
    void OnDestroy() override;

private:
    WeakRef<ParticleSystem> system_;
    EventList<>::Id listener_ = 0;
};

}  // namespace rb::game
