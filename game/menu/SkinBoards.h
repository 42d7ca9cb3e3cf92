#pragma once
// The four skin boards of the shop: coins and stars pay for a random locked skin, premium
// skins open with the subscription, rescue skins come from caged balls or one advertisement.
#include <vector>

#include "engine/core/Object.h"
#include "game/menu/SkinBoard.h"

namespace rb {
class Button;
class Text;
}  // namespace rb

namespace rb::game {

class CoinSkinBoard final : public SkinBoard {
public:
    WeakRef<Button> unlockButton;  // pay coins
    WeakRef<Button> viewAdButton;  // try through an advertisement
    WeakRef<Text> valueText;       // the price

    CoinSkinBoard() { location = LocationType::Coin; }
    void Unlock() { BuyRandom(Currency::Coin); }
    void ViewAd() { TryByAd(); }

protected:
    void HookButtons() override;
    void RefreshPrice() override;
    std::vector<WeakRef<Button>> ActionButtons() const override { return {unlockButton, viewAdButton}; }
};

class StarSkinBoard final : public SkinBoard {
public:
    WeakRef<Button> unlockButton;  // pay stars
    WeakRef<Button> trySkinButton;
    WeakRef<Text> valueText;

    StarSkinBoard() { location = LocationType::Star; }
    void BuyRandomSkin() { BuyRandom(Currency::Star); }
    void TrySkin() { TryByAd(); }

protected:
    void HookButtons() override;
    void RefreshPrice() override;
    std::vector<WeakRef<Button>> ActionButtons() const override { return {unlockButton, trySkinButton}; }
};

class PremiumSkinBoard final : public SkinBoard {
public:
    WeakRef<Button> trySkinButton;
    bool forceOpen = false;  // the entitlement flag at the last Init

    PremiumSkinBoard() { location = LocationType::Premium; }
    void TrySkin() { TryByAd(); }

protected:
    bool ForceOpenOnInit() override;
    void HookButtons() override;
    std::vector<WeakRef<Button>> ActionButtons() const override { return {trySkinButton}; }
};

class RescueSkinBoard final : public SkinBoard {
public:
    static constexpr const char* kUnlockAtLevel = "Unlock at Level ";

    WeakRef<Button> unlockButton;  // unlock through an advertisement
    WeakRef<Text> unlockText;

    RescueSkinBoard() { location = LocationType::Rescue; }
    void OnToggleOn(SkinItem* skinItem) override;
    void Unlock() { UnlockByAd(); }

protected:
    void HookButtons() override;
    std::vector<WeakRef<Button>> ActionButtons() const override { return {unlockButton}; }
};

}  // namespace rb::game
