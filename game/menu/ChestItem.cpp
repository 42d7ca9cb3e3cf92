/*
 * Runs one chest from shut to handed over. A free click or the advertisement's callback leads to
 * Open, which draws the prize from the lottery, reports the opening to it and starts the lid
 * animation; the end of that animation leads to Reveal, which shows the prize and grants it.
 * _opened and _revealed let each step happen once per Init, and the callbacks that finish later
 * carry the _round they began in, so they act only if no Init came between.
 */
#include "game/menu/ChestItem.h"

#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/TrackEntry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Device.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/data/GameDataManager.h"
#include "game/menu/PopupLottery.h"
#include "game/menu/PopupMenuController.h"
#include "game/menu/RewardGrant.h"
#include "game/services/AdManager.h"
#include "game/services/PopupController.h"
#include "game/services/WidgetHooks.h"

namespace rb::game {

void ChestItem::Init(PopupLottery* lottery) {
    _lottery = lottery;
    _prize.reset();
    _opened = false;
    _revealed = false;
    ++_round;
    ShowIfSet(freeOpenButton, true);
    ShowIfSet(openByAdButton, false);
    ShowIfSet(openedObj, false);
    ShowIfSet(priceObj, false);
    if (SkeletonAnimation* c = chest.Get(); c && c->valid()) {
        c->ResetToSetupPose();
        if (!closedAnim.empty()) c->SetAnimation(0, closedAnim, true);
    }
    if (Button* b = freeOpenButton.Get()) {
        // Init can run again on the same chest; without the removal one click would then call
        // FreeOpen twice.
        b->onClick.RemoveAllListeners();
        b->onClick.AddListener([this] { FreeOpen(); });
    }
    if (Button* b = openByAdButton.Get()) {
        b->onClick.RemoveAllListeners();
        b->onClick.AddListener([this] { OpenByAd(); });
    }
}

void ChestItem::SetOpenByAd() {
    if (_opened) return;
    ShowIfSet(freeOpenButton, false);
    ShowIfSet(openByAdButton, true);
    ShowIfSet(openedObj, false);
}

void ChestItem::FreeOpen() {
    PlayClick();
    // Offline, nothing is drawn and the free button stays up for another try.
    if (!platform::Device::IsOnline()) {
        if (PopupController* c = PopupController::Instance()) c->ShowNoInternet();
        return;
    }
    Open();
}

void ChestItem::OpenByAd() {
    PlayClick();
    AdManager* ads = AdManager::Instance();
    if (!ads) {
        Log::Warn("ChestItem: no advertisement facade; the chest stays shut");
        return;
    }
    WeakRef<ChestItem> self(this);
    const int round = _round;
    ads->ShowRewardedAd(kAdPlacement, [self, round] {
        // A video that ends after the lottery was laid out again opened nothing of this round.
        if (ChestItem* c = self.Get(); c && c->_round == round) c->Open();
    });
}

void ChestItem::Open() {
    PopupLottery* lottery = _lottery.Get();
    if (_opened || !lottery) return;
    _prize = lottery->GetItemData();
    if (!_prize) {
        gameObject()->SetActive(false);  // nothing left inside
        return;
    }
    _opened = true;
    // _opened is already true here, so a SetOpenByAd on this chest from inside the call changes
    // nothing.
    lottery->OnChestOpen(*this);
    ShowIfSet(freeOpenButton, false);
    ShowIfSet(openByAdButton, false);
    ShowIfSet(openedObj, true);
    SkeletonAnimation* c = chest.Get();
    // Closed already, or no lid to lift: the prize is handed over at once.
    if (!lottery->IsShowing() || !c || !c->valid() || !gameObject()->activeInHierarchy()) {
        Reveal();
        return;
    }
    auto entry = c->SetAnimation(0, openAnim, false);
    if (!entry) {
        Reveal();
        return;
    }
    WeakRef<ChestItem> self(this);
    const int round = _round;
    entry->onComplete.Add([self, round](TrackEntry&) {
        if (ChestItem* chestItem = self.Get(); chestItem && chestItem->_round == round) chestItem->Reveal();
    });
}

void ChestItem::Reveal() {
    if (!_opened || _revealed || !_prize) return;
    // Set before anything is granted, so a second Reveal, from the lid or from outside, pays
    // nothing more.
    _revealed = true;
    // A copy, since _prize would be reset if a call below led back to Init.
    const ItemData prize = *_prize;
    // Coins win: a prize of 50 coins that also names a skin pays the 50 and returns before the
    // skin part.
    if (prize.coinValue > 0) {
        ShowIfSet(coinObj, true);
        ShowIfSet(ball, false);
        if (Text* t = coinValue.Get()) t->SetText(std::to_string(prize.coinValue));
        ShowIfSet(priceObj, true);
        GrantCoins(prize.coinValue);
        return;
    }
    if (prize.skinName.empty()) return;  // an empty prize: nothing to show or unlock
    if (SkeletonAnimation* b = ball.Get()) {
        b->SetInitialSkinAndRebuild(prize.skinName);
        // A rebuild clears the tracks; before its first wake the view starts its own.
        if (b->valid() && !b->startingAnimation.empty()) b->SetAnimation(0, b->startingAnimation, true);
    }
    ShowIfSet(ball, true);
    ShowIfSet(coinObj, false);
    ShowIfSet(priceObj, true);
    PopupMenuController* hub = PopupMenuController::Instance();
    // Without a hub, or when its popup does not open, the skin is unlocked directly so that the
    // prize is not lost.
    if (!hub || !hub->OpenPopupReceiveSkin(prize.skinName, false, nullptr))
        if (GameDataManager* data = GameDataManager::Instance()) data->UnlockSkin(prize.skinName);
}

}  // namespace rb::game
