#pragma once
// Switches the level's magnet on for the rest of the run: coins in the ball's reach fly to it.
#include "game/objects/PowerUpItem.h"

namespace rb {
class OperationRegistry;
}

namespace rb::game {

class MagnetItem final : public PowerUpItem {
public:
    static constexpr const char* kAdLocation = "in_game_magnet";

    bool watchAd = false;

    static void DeclareOperations(OperationRegistry& registry);
    void TriggerEnter(Collider2D* other) { Touch(other); }

protected:
    bool NeedsAd() const override { return watchAd; }
    const char* AdLocation() const override { return kAdLocation; }
    const char* AdType() const override { return "magnet"; }
    void Take(bool afterAd) override;
};

}  // namespace rb::game
