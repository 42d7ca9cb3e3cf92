#pragma once
// An extra life, offered only to a player down to their last life (and never to one with
// unlimited lives); with a video it gives a few lives instead of one.
#include "game/objects/PowerUpItem.h"

namespace rb {
class OperationRegistry;
}

namespace rb::game {

class HeartItem final : public PowerUpItem {
public:
    static constexpr int kOfferedBelowLives = 2;
    static constexpr int kMaxAdLives = 5;
    static constexpr const char* kAdLocation = "in_game_heart";

    bool watchAd = false;
    int adLives = 3;  // lives a watched video gives, 1..kMaxAdLives

    static void DeclareOperations(OperationRegistry& registry);
    void TriggerEnter(Collider2D* other) { Touch(other); }

protected:
    bool NeedsAd() const override { return watchAd; }
    const char* AdLocation() const override { return kAdLocation; }
    const char* AdType() const override { return "heart"; }
    bool Offered() override;
    bool BobsInLocalSpace() const override { return false; }
    void Take(bool afterAd) override;
};

}  // namespace rb::game
