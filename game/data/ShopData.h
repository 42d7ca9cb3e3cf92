#pragma once
// The shop catalogue: entries earned by watching rewarded advertisements. One shared instance.
#include <cstdint>
#include <optional>
#include <vector>

#include "game/data/GameEnums.h"
#include "game/data/ItemData.h"
#include "game/services/SingletonScriptableObject.h"

namespace rb::game {

struct ShopItemData {
    ShopId id = ShopId::coin;
    PurchaseType purchaseType = PurchaseType::Ad;
    int32_t adValue = 1;  // rewarded ads needed
    ItemData reward;
    bool removesAds = false;  // a grant also turns banners and interstitials off for good
};

class ShopData : public SingletonScriptableObject<ShopData> {
public:
    std::vector<ShopItemData> shopItemsAndroid;

    // The registered catalogue, loading the shipped one first when none is. Never null.
    static ShopData* Instance();

    const std::vector<ShopItemData>& GetAllShopItem() const { return shopItemsAndroid; }
    std::vector<ShopId> GetAllId() const;
    std::optional<ShopItemData> GetItemById(ShopId findId) const;
};

}  // namespace rb::game
