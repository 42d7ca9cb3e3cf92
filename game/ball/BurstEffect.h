#pragma once
// A one-shot particle effect: plays each time its object is shown, and when its last particle
// has died either hides its object (effects the ball keeps, like the death burst) or destroys
// it (puffs spawned into the level).
#include "engine/core/Component.h"

namespace rb::game {

class BurstEffect final : public Component {
public:
    enum class WhenDone { Hide, Destroy };
    explicit BurstEffect(WhenDone whenDone = WhenDone::Hide) : whenDone_(whenDone) {}

    void Awake() override;
    void OnEnable() override;

private:
    WhenDone whenDone_;
    bool listening_ = false;
};

}  // namespace rb::game
