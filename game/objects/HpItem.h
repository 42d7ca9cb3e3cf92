#pragma once
// One hit point back, for the ball and the HUD alike (never past the level's maximum).
#include "game/objects/PowerUpItem.h"

namespace rb {
class OperationRegistry;
}

namespace rb::game {

class HpItem final : public PowerUpItem {
public:
    static constexpr const char* kAdLocation = "in_game_heart";

    bool watchAd = false;

    static void DeclareOperations(OperationRegistry& registry);
    void TriggerEnter(Collider2D* other) { Touch(other); }

protected:
    bool NeedsAd() const override { return watchAd; }
    const char* AdLocation() const override { return kAdLocation; }
    const char* AdType() const override { return nullptr; }
    bool CancelMoveBeforeAd() const override { return false; }
    bool BobsInLocalSpace() const override { return false; }
    void Take(bool afterAd) override;
};

}  // namespace rb::game
