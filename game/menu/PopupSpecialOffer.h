#pragma once
// The special offer of the first three days: a bundle of coins and a skin, earned after its
// number of rewarded advertisements, with a count-down; it closes itself when time runs out.
// The offer is granted once, and the popup leaves once, whichever of a close and a late
// reward comes first.
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/data/GameEnums.h"
#include "game/data/ShopData.h"
#include "game/level/PopupPanelAnimation.h"
#include "game/services/BasePopup.h"

namespace rb {
class Button;
class GameObject;
class SkeletonAnimation;
class Text;
}  // namespace rb

namespace rb::game {

class PopupSpecialOffer final : public BasePopup {
public:
    static constexpr const char* kPlacement = "Rewarded_SpecialOffer";
    static constexpr float kCloseDelaySeconds = 2.0f;  // scaled
    static constexpr float kTickSeconds = 1.0f;        // scaled

    ShopId shopId = ShopId::special_offer;
    WeakRef<GameObject> container;
    WeakRef<Button> closeButton;
    WeakRef<Button> viewAdButton;
    WeakRef<Text> valueAdText;  // advertisement progress, "1/5"
    WeakRef<Text> timeText;     // the count-down
    WeakRef<Text> coinText;     // optional: the bundle's coins
    WeakRef<SkeletonAnimation> skinView;  // optional: the bundle's skin
    WeakRef<GameObject> coinFrom;         // where the coin burst starts
    std::optional<ShopItemData> shopItem;

    void Initialized();
    // False when the catalogue has no row for the offer: the hub does not show it.
    bool offered() const { return shopItem.has_value() && shopItem->adValue >= 1; }
    void Watch();

private:
    void Rewarded();
    void Grant();
    void ShowProgress();
    Routine ShowCloseLater();
    Routine CountDown();

    PopupPanelAnimation _panel;
    bool _isInit = false;
};

}  // namespace rb::game
