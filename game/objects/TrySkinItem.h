#pragma once
// Lends the ball a skin the player does not own for the rest of the level. With every skin
// owned it lends any but the one worn; with none left to lend it switches itself off.
#include <string>
#include <vector>

#include "game/objects/PowerUpItem.h"

namespace rb {
class OperationRegistry;
}

namespace rb::game {

class TrySkinItem final : public PowerUpItem {
public:
    static constexpr const char* kAdLocation = "in_game_try_skin";

    bool isAd = false;
    WeakRef<SkeletonAnimation> skin;  // shows the offered skin; its data lists the skins to lend

    static void DeclareOperations(OperationRegistry& registry);
    void TrySkin() { Touch(nullptr); }
    void TriggerEnter(Collider2D* other) { Touch(other); }

    const std::string& trySkinName() const { return _trySkinName; }
    // The skins this item may lend, in the skeleton's order.
    std::vector<std::string> Candidates() const;

protected:
    bool NeedsAd() const override { return isAd; }
    const char* AdLocation() const override { return kAdLocation; }
    const char* AdType() const override { return "try_skin"; }
    bool Offered() override;
    void Take(bool afterAd) override;

private:
    std::string _trySkinName;
};

}  // namespace rb::game
