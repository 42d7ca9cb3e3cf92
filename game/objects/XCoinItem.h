#pragma once
// Opens the in-level bonus wheel, which sets the coin multiplier for the rest of the run; the
// level waits, paused, while the wheel turns.
#include "game/objects/PowerUpItem.h"

namespace rb {
class OperationRegistry;
}

namespace rb::game {

class XCoinItem final : public PowerUpItem {
public:
    static constexpr const char* kAdLocation = "in_game_x_coin";

    bool isAd = false;

    static void DeclareOperations(OperationRegistry& registry);
    void XCoin() { Touch(nullptr); }
    // The same from a trigger relay, which can tell the ball from its magnet's reach.
    void TriggerEnter(Collider2D* other) { Touch(other); }

protected:
    bool NeedsAd() const override { return isAd; }
    const char* AdLocation() const override { return kAdLocation; }
    const char* AdType() const override { return "x_coin"; }
    void Take(bool afterAd) override;
};

}  // namespace rb::game
