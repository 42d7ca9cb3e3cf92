#pragma once
// The shop: a tabbed popup whose first tab lists the entries earned by watching advertisements
// and whose other four tabs are the skin boards. The shop tab is always the one shown first.
#include "engine/core/Object.h"
#include "game/level/PopupPanelAnimation.h"
#include "game/services/BasePopup.h"

namespace rb {
class Button;
class GameObject;
class Toggle;
}  // namespace rb

namespace rb::game {

class ShopBoard;
class SkinBoard;
struct ShopItemData;

class PopupShop final : public BasePopup {
public:
    WeakRef<GameObject> container;
    WeakRef<Button> closeButton;
    WeakRef<Toggle> shopToggle, premiumToggle, rescueToggle, coinToggle, starToggle;
    WeakRef<ShopBoard> shopTab;
    WeakRef<SkinBoard> premiumTab, rescueTab, coinTab, starTab;

    void Initialized();
    // The close button and the tabs answer or not (a roll keeps the player on its board).
    void ActiveClose(bool active);
    void PurchaseSuccessCallback(const ShopItemData& item);

private:
    void OnTab(bool on, GameObject* content, const std::function<void()>& rebuild);
    GameObject* Content(int tab) const;

    PopupPanelAnimation _panel;
    bool _isInit = false;
};

}  // namespace rb::game
