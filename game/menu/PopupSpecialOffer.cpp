/*
 * Runs the timed offer from opening to payout. Initialized loads the catalogue row and resets the
 * widgets, and the open action starts two routines, one revealing the close button and one ticking
 * the remaining time. Watch asks for a rewarded advertisement whose callback reaches Rewarded,
 * which counts the view in the save and calls Grant once the row's adValue is met. Progress is
 * kept in GameDataManager, not in the popup, so ShowProgress reads it back from there.
 */
#include "game/menu/PopupSpecialOffer.h"

#include <algorithm>
#include <string>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/data/DataKeys.h"
#include "game/data/GameDataManager.h"
#include "game/menu/MenuController.h"
#include "game/menu/PopupMenuController.h"
#include "game/menu/RewardGrant.h"
#include "game/services/AdManager.h"
#include "game/services/WidgetHooks.h"

namespace rb::game {

namespace {

const ShopData& Catalogue() {
    const GameDataManager* data = GameDataManager::Instance();
    return data && data->shopData ? *data->shopData : *ShopData::Instance();
}

void SetShown(const WeakRef<Button>& b, bool shown) {
    if (Button* button = b.Get()) button->gameObject()->SetActive(shown);
}

// One key for ViewAd and both GetAdValue calls, so the shown progress and the grant test read the
// same count.
const std::string kCounter(keys::kOffer);

}  // namespace

void PopupSpecialOffer::Initialized() {
    if (AdManager* ads = AdManager::Instance()) ads->HideBanner();
    shopItem = Catalogue().GetItemById(shopId);
    if (!offered()) Log::Warn("PopupSpecialOffer: no usable catalogue row for '" + std::string(ToString(shopId)) + "'");
    if (!_isInit) {
        _isInit = true;
        openAction += [this] {
            _panel.Open(container.Get());
            // A reopening would otherwise leave the earlier count-down running beside the new one.
            StopAllRoutines();
            StartRoutine(ShowCloseLater());
            StartRoutine(CountDown());
        };
        closeAction += [this] {
            StopAllRoutines();
            if (AdManager* ads = AdManager::Instance()) ads->ShowBanner(nullptr);
            _panel.Close(container.Get());
        };
        HookClick(closeButton, [this] {
            PlayClick();
            Close();
        });
        HookClick(viewAdButton, [this] { Watch(); });
    }
    SetShown(viewAdButton, true);
    SetShown(closeButton, false);
    if (shopItem) {
        if (Text* t = coinText.Get()) t->SetText(std::to_string(shopItem->reward.coinValue));
        if (SkeletonAnimation* view = skinView.Get(); view && !shopItem->reward.skinName.empty()) {
            view->SetInitialSkinAndRebuild(shopItem->reward.skinName);
            if (view->valid() && !view->startingAnimation.empty()) view->SetAnimation(0, view->startingAnimation, true);
        }
    }
    ShowProgress();
}

void PopupSpecialOffer::ShowProgress() {
    GameDataManager* data = GameDataManager::Instance();
    // Capped for display: with adValue 5 and a stored count of 6 the text is 5/5.
    if (Text* t = valueAdText.Get(); t && data && shopItem)
        t->SetText(std::to_string(std::min(data->GetAdValue(kCounter), shopItem->adValue)) + "/" +
                   std::to_string(shopItem->adValue));
}

Routine PopupSpecialOffer::ShowCloseLater() {
    co_await WaitForSeconds(kCloseDelaySeconds);
    SetShown(closeButton, true);
}

Routine PopupSpecialOffer::CountDown() {
    // The manager is fetched anew after each wait, since it may have gone meanwhile; its absence
    // ends the loop and closes the popup just as expiry does.
    while (GameDataManager* data = GameDataManager::Instance()) {
        if (!data->IsBuySpecialOfferAvailable()) break;
        if (Text* t = timeText.Get()) t->SetText(MenuController::FormatOfferTime(data->GetSpecialOfferRemainTime()));
        co_await WaitForSeconds(kTickSeconds);
    }
    Close();
}

void PopupSpecialOffer::Watch() {
    PlayClick();
    GameDataManager* data = GameDataManager::Instance();
    AdManager* ads = AdManager::Instance();
    if (!ads || !data || !offered() || !data->IsBuySpecialOfferAvailable()) return;
    // The callback may run after this popup is destroyed, so it holds a weak reference and then
    // does nothing.
    WeakRef<PopupSpecialOffer> self(this);
    ads->ShowRewardedAd(kPlacement, [self] {
        if (PopupSpecialOffer* p = self.Get()) p->Rewarded();
    });
}

void PopupSpecialOffer::Rewarded() {
    GameDataManager* data = GameDataManager::Instance();
    // A video that ends after the offer was taken pays nothing twice.
    if (!data || !shopItem || data->IsBuySpecialOfferTaken()) return;
    data->ViewAd(kCounter);
    ShowProgress();
    if (data->GetAdValue(kCounter) >= shopItem->adValue) Grant();
}

// Rewarded has checked the manager and shopItem, both used here without a test.
void PopupSpecialOffer::Grant() {
    GameDataManager* data = GameDataManager::Instance();
    const ItemData reward = shopItem->reward;
    if (shopItem->removesAds) data->PurchaseBlockAd();
    // Marked as taken before the coins are paid: Rewarded tests this mark, so a second finished
    // video stops there.
    data->SetBuySpecialOffer();
    GrantCoins(reward.coinValue, coinFrom.Get());
    // Leaves before the skin is celebrated, so its banner rule does not reach over that popup;
    // a popup the count-down closed already is not closed again.
    Close();
    if (reward.skinName.empty()) {
        Log::Warn("PopupSpecialOffer: the offer names no skin; coins only");
        return;
    }
    const std::string skin = reward.skinName;
    PopupMenuController* hub = PopupMenuController::Instance();
    auto complete = [skin] {
        if (MenuController* menu = MenuController::Instance()) menu->UpdateSkin(skin);
    };
    // With no hub, or when it does not open the popup, the skin is unlocked here and complete is
    // run directly.
    if (!hub || !hub->OpenPopupReceiveSkin(skin, false, complete)) {
        data->UnlockSkin(skin);
        complete();
    }
}

}  // namespace rb::game
