#pragma once
// A tab of the shop that lists the skins of one board (LocationType) as toggles, previews the
// chosen one on a large live ball and offers what suits the board: equip, try for a level, pay
// for a skin drawn at random among the locked ones, or unlock through an advertisement.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "game/data/GameEnums.h"

namespace rb {
class Button;
class GameObject;
class SkeletonAnimation;
class Text;
class ToggleGroup;
}  // namespace rb

namespace rb::game {

class PopupShop;
class SkinItem;

class SkinBoard : public Component {
public:
    static constexpr const char* kTryPlacement = "shop_try_skin";
    static constexpr const char* kUnlockPlacement = "shop_unlock_skin";
    static constexpr int kRollHops = 15;           // highlight steps of a roll, at least
    static constexpr float kRollSeconds = 3.0f;    // real time
    static constexpr const char* kAllOwned = "You own every skin here";

    LocationType location = LocationType::Coin;
    WeakRef<ToggleGroup> group;
    WeakRef<GameObject> container;
    // Builds item number `index` under the container, in board order.
    std::function<SkinItem*(GameObject& container, int index)> skinItemTemplate;
    WeakRef<SkeletonAnimation> skinView;
    WeakRef<Button> selectButton;
    WeakRef<GameObject> selected;
    WeakRef<PopupShop> shop;
    std::vector<WeakRef<SkinItem>> skinItemList;
    WeakRef<SkinItem> skinSelected;

    // Rebuilds the board from the catalogue and the save; the shop calls it on every visit.
    virtual void Init();
    // An item turned on: preview it and set the buttons for it.
    virtual void OnToggleOn(SkinItem* skinItem);

    void OnSelectClick();
    void SelectCurrentSkin();
    bool rolling() const { return _rolling; }

protected:
    enum class Currency { Coin, Star };

    // The entitlement flag for this build of the board (premium boards: the subscription).
    virtual bool ForceOpenOnInit() { return false; }
    virtual void HookButtons() {}
    virtual void RefreshPrice() {}
    // The buttons shown for a skin the player can still get.
    virtual std::vector<WeakRef<Button>> ActionButtons() const = 0;

    bool IsOpen(const SkinItem& item) const;
    bool IsCurrent(const SkinItem& item) const;
    // The selected and select marks and the action buttons for `item`, by the board's rules.
    void SetButtons(bool open, bool current);
    void HideAllButtons();

    int32_t Price(Currency currency) const;
    // Pays `currency` for a random locked skin: the skin is drawn, paid and owned before the
    // roll animates, so leaving during it loses nothing.
    void BuyRandom(Currency currency);
    // A rewarded try of the selected skin, worn from the next level on.
    void TryByAd();
    // A rewarded unlock of the selected skin.
    void UnlockByAd();
    // Celebrates the selected skin with the receive-skin popup, which equips it.
    void UnlockSkin();

    bool _forceOpen = false;

private:
    std::vector<SkinItem*> LockedItems() const;
    void Roll(std::vector<WeakRef<SkinItem>> locked, int pick);
    void ActiveClose(bool active);

    bool _rolling = false;
    Tween _roll;
};

}  // namespace rb::game
