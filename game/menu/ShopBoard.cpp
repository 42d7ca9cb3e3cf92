/*
 * Hands the owning shop to the entries on Init and later passes each purchase on to them, skipping
 * entries that no longer exist.
 */
#include "game/menu/ShopBoard.h"

#include "game/menu/ShopItem.h"

namespace rb::game {

void ShopBoard::Init() {
    for (const auto& ref : shopItemList)
        if (ShopItem* item = ref.Get()) item->Init(shop.Get());
}

void ShopBoard::PurchaseSuccessCallback(const ShopItemData& item) {
    for (const auto& ref : shopItemList)
        if (ShopItem* entry = ref.Get()) entry->OnOtherItemPurchase(item);
}

}  // namespace rb::game
