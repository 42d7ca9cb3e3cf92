#pragma once
// One entry of the shop: a catalogue bundle earned by watching its number of rewarded
// advertisements, with the progress on its button. The count is kept in the save under the
// entry's key, so it survives leaving the shop; it is granted once the count reaches the
// catalogue's value, even when that value was lowered since.
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/data/GameEnums.h"
#include "game/data/ShopData.h"

namespace rb {
class Button;
class GameObject;
class Text;
}  // namespace rb

namespace rb::game {

class PopupShop;

class ShopItem final : public Component {
public:
    ShopId shopId = ShopId::coin;
    WeakRef<Button> buyButton;
    WeakRef<Text> price;  // the advertisement progress, "2/5"
    WeakRef<GameObject> adIcon;
    WeakRef<GameObject> purchased;
    std::optional<ShopItemData> shopItem;

    void Init(PopupShop* shop);
    void OnOtherItemPurchase(const ShopItemData& item);
    void BuyItem(std::function<void()> complete);

    std::string Key() const;
    // False when the entry cannot be offered: no catalogue row, or a value below 1.
    bool offered() const { return _offered; }

private:
    void OnBuyClick();
    // A rewarded advertisement arrived; reads the progress as it is now.
    void Rewarded();
    void ShowProgress(int32_t count);
    void ShowOwned(bool owned);

    WeakRef<PopupShop> _popupShop;
    bool _offered = false;
};

}  // namespace rb::game
