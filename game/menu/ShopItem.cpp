/*
 * Wires one shop card to its catalogue row and turns watched rewarded videos into a grant. Init
 * looks up the row, hides the card if it cannot be offered and settles a count that is already
 * high enough. After that a click leads through OnBuyClick to Rewarded, which records the watch
 * and calls BuyItem once the count reaches adValue. The count lives in GameDataManager under
 * Key(), so it outlasts this component.
 */
#include "game/menu/ShopItem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/data/DataKeys.h"
#include "game/data/GameDataManager.h"
#include "game/menu/PopupShop.h"
#include "game/menu/RewardGrant.h"
#include "game/services/AdManager.h"
#include "game/services/WidgetHooks.h"

namespace rb::game {

namespace {

const ShopData& Catalogue() {
    const GameDataManager* data = GameDataManager::Instance();
    return data && data->shopData ? *data->shopData : *ShopData::Instance();
}

// Counts that the entry cannot use are settled when the shop opens.
void Settle(ShopItem& item, GameDataManager& data) {
    if (!item.shopItem) return;
    // With 3 of 5 watched and adValue since lowered to 3, the test 3 < 3 fails and the bundle is
    // granted without another click. The count is reset before the grant, so the same watches do
    // not pay twice.
    if (data.GetAdValue(item.Key()) < item.shopItem->adValue) return;
    data.ResetAdValue(item.Key());
    item.BuyItem(nullptr);
}

}  // namespace

std::string ShopItem::Key() const { return keys::ShopAdKey(shopId); }

void ShopItem::Init(PopupShop* shop) {
    _popupShop = shop;
    shopItem = Catalogue().GetItemById(shopId);
    _offered = shopItem && shopItem->adValue >= 1;
    if (!_offered) {
        Log::Warn("ShopItem: the shop entry '" + std::string(ToString(shopId)) +
                  (shopItem ? "' needs at least 1 advertisement; it is hidden" : "' has no catalogue row; it is hidden"));
        gameObject()->SetActive(false);
        return;
    }
    gameObject()->SetActive(true);
    if (Button* b = buyButton.Get()) {
        // Init runs again on later visits; without this, one click would start several videos.
        b->onClick.RemoveAllListeners();
        b->onClick.AddListener([this] { OnBuyClick(); });
    }
    if (GameObject* g = adIcon.Get()) g->SetActive(true);
    GameDataManager* data = GameDataManager::Instance();
    if (!data) return;
    ShowOwned((shopId == ShopId::ad && data->IsPurchaseBlockAd()) ||
              (shopId == ShopId::subscription && data->IsSubscription()));
    // The value may have dropped since these advertisements were watched.
    Settle(*this, *data);
    // Read after Settle, so a count just spent is not shown.
    ShowProgress(data->GetAdValue(Key()));
}

void ShopItem::ShowProgress(int32_t count) {
    if (Text* t = price.Get(); t && shopItem)
        t->SetText(std::to_string(std::min(count, shopItem->adValue)) + "/" + std::to_string(shopItem->adValue));
}

void ShopItem::ShowOwned(bool owned) {
    if (GameObject* g = purchased.Get()) g->SetActive(owned);
    if (Button* b = buyButton.Get()) b->interactable = !owned;
}

void ShopItem::OnOtherItemPurchase(const ShopItemData& item) {
    (void)item;
    if (shopId != ShopId::ad) return;
    GameDataManager* data = GameDataManager::Instance();
    // Owned once ads are really off, whichever entry switched them off.
    if (data && data->IsPurchaseBlockAd()) ShowOwned(true);
}

void ShopItem::OnBuyClick() {
    PlayClick();
    AdManager* ads = AdManager::Instance();
    if (!ads || !_offered) return;
    // The callback may come after the shop is destroyed, hence the weak reference and a copied
    // key.
    WeakRef<ShopItem> self(this);
    const std::string key = Key();
    ads->ShowRewardedAd(key, [self, key] {
        if (ShopItem* item = self.Get()) {
            item->Rewarded();
            return;
        }
        // The shop is gone: the watch still counts, and is settled the next time it opens.
        if (GameDataManager* data = GameDataManager::Instance()) data->ViewAd(key);
    });
}

void ShopItem::Rewarded() {
    GameDataManager* data = GameDataManager::Instance();
    if (!data) return;
    data->ViewAd(Key());
    // The row is read again because it may have changed during the video. If it is gone, the
    // recorded watch is kept and nothing is granted.
    shopItem = Catalogue().GetItemById(shopId);
    if (!shopItem || shopItem->adValue < 1) return;
    if (data->GetAdValue(Key()) >= shopItem->adValue) {
        data->ResetAdValue(Key());
        BuyItem(nullptr);
    }
    ShowProgress(data->GetAdValue(Key()));
}

void ShopItem::BuyItem(std::function<void()> complete) {
    if (!shopItem) return;
    GameDataManager* data = GameDataManager::Instance();
    if (!data) return;
    // Flags are written before the shop is told, because OnOtherItemPurchase reads
    // IsPurchaseBlockAd to decide whether the no-ads card shows as owned.
    const ShopItemData item = *shopItem;
    if (item.removesAds) data->PurchaseBlockAd();
    if (item.id == ShopId::subscription) {
        data->SetInSubscription(true);
        ShowOwned(true);
    } else if (item.id == ShopId::life) {
        data->SetInfinityLife();
    }
    if (PopupShop* shop = _popupShop.Get()) shop->PurchaseSuccessCallback(item);
    GrantCoins(item.reward.coinValue, gameObject());
    GrantLives(item.reward.lifeValue, gameObject());
    if (complete) complete();
}

}  // namespace rb::game
