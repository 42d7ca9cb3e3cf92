#pragma once
// The shop's first tab: the entries placed on it, rebuilt on every visit, and told of every
// grant so the no-ads entry can show itself owned.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace rb::game {

class PopupShop;
class ShopItem;
struct ShopItemData;

class ShopBoard final : public Component {
public:
    WeakRef<PopupShop> shop;
    std::vector<WeakRef<ShopItem>> shopItemList;

    void Init();
    void PurchaseSuccessCallback(const ShopItemData& item);
};

}  // namespace rb::game
