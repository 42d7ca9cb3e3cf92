/*
 * Serves the shop catalogue, taken from the registered instance or else from the default
 * CatalogueStore, with lookups that scan shopItemsAndroid in order.
 */
#include "game/data/ShopData.h"

#include "game/data/CatalogueStore.h"

namespace rb::game {

ShopData* ShopData::Instance() {
    if (ShopData* s = SingletonScriptableObject<ShopData>::Instance()) return s;
    return &CatalogueStore::Default().shop();
}

std::vector<ShopId> ShopData::GetAllId() const {
    std::vector<ShopId> out;
    for (const auto& item : shopItemsAndroid) out.push_back(item.id);
    return out;
}

// Returns a copy of the first entry with this id, so changing the result leaves the catalogue as
// it was.
std::optional<ShopItemData> ShopData::GetItemById(ShopId findId) const {
    for (const auto& item : shopItemsAndroid)
        if (item.id == findId) return item;
    return std::nullopt;
}

}  // namespace rb::game
