/*
 * Dresses one door of the box for a skin and takes it from closed to claimed. Init picks the
 * normal or premium look and price, shows the ball and wires the buttons, then UpdateValue decides
 * between the watch, claim and owned states from the stored progress. That progress is shared
 * between doors, so WatchAd and Claim change it in GameDataManager and then fire the box's
 * onWatchAdOrClaimSkin event. The rolling door goes through ShowDoorHeight, which relies on the
 * size and top edge Init measured.
 */
#include "game/menu/GiftItem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/data/GameDataManager.h"
#include "game/data/SkinData.h"
#include "game/menu/BallMenuController.h"
#include "game/menu/PopupGift.h"
#include "game/menu/PopupMenuController.h"
#include "game/services/AdManager.h"
#include "game/services/WidgetHooks.h"

namespace rb::game {

void GiftItem::Init(const std::string& skin, PopupGift* controller, bool firstOpen) {
    _item = skin;
    _controller = controller;
    const bool premium = SkinData::Instance()->IsSkinPremium(skin);
    if (UiImage* b = bg.Get()) b->spriteName = premium ? specialBg : normalBg;
    if (UiImage* d = door.Get()) {
        d->spriteName = premium ? specialDoor : normalDoor;
        auto* rect = d->gameObject()->GetComponent<RectTransform>();
        // Measured once, while the door still has its built size. A later Init may arrive in the
        // middle of a roll, when the rect is shorter.
        if (_doorHeight <= 0 && rect) {
            _doorHeight = rect->Size().y;
            _doorTopY = rect->AnchoredPosition().y + _doorHeight / 2;
        }
        // Stopped before the height is restored, or a roll still running would shrink the door
        // again on its next step.
        _doorTween.Kill();
        ShowDoorHeight(_doorHeight);
        d->gameObject()->SetActive(firstOpen);
    }
    ShowIfSet(specialEffect, premium);
    unlockValue = premium ? kPremiumPrice : kNormalPrice;
    if (BallMenuController* ball = blue.Get()) {
        ball->ApplySkin(skin);
        ball->PlayRandomMix();
    }
    UpdateValue();
    if (Button* b = watchAdButton.Get()) {
        // Init can run again for another skin. Without the clearing, listeners would pile up and
        // one tap would act several times.
        b->onClick.RemoveAllListeners();
        b->onClick.AddListener([this] { WatchAd(); });
    }
    if (Button* b = claimButton.Get()) {
        b->onClick.RemoveAllListeners();
        b->onClick.AddListener([this] { Claim(); });
    }
}

bool GiftItem::doorShown() const {
    const UiImage* d = door.Get();
    return d && d->gameObject()->activeSelf();
}

// Keeps the top edge fixed by placing the centre half a height below it. A door 190 high centred
// at 75 has its top at 170, so at height 95 the centre moves to 122.5, and at 0 it meets the edge.
void GiftItem::ShowDoorHeight(float height) {
    UiImage* d = door.Get();
    if (!d) return;
    auto* rect = d->gameObject()->GetComponent<RectTransform>();
    if (!rect) return;
    rect->SetSize({rect->Size().x, height});
    rect->SetAnchoredPosition({rect->AnchoredPosition().x, _doorTopY - height / 2});
}

void GiftItem::OpenDoor() {
    UiImage* d = door.Get();
    if (!d || !d->gameObject()->activeSelf()) return;
    WeakRef<GiftItem> self(this);
    _doorTween.Kill();
    _doorTween = Tweens::Value(_doorHeight, 0.0f, kDoorOpenSeconds,
                               [self](float h) {
                                   if (GiftItem* g = self.Get()) g->ShowDoorHeight(h);
                               })
                     .SetUpdate(true)
                     .SetTarget(*d->gameObject())
                     .OnComplete([self] {
                         GiftItem* g = self.Get();
                         if (!g) return;
                         // Hidden before its full height comes back, so the restored door does not
                         // flash over the skin.
                         if (UiImage* shutter = g->door.Get()) shutter->gameObject()->SetActive(false);
                         g->ShowDoorHeight(g->_doorHeight);
                     });
}

void GiftItem::UpdateValue() {
    GameDataManager* data = GameDataManager::Instance();
    const int32_t progress = data ? data->GetAdProgress() : 0;
    if (Text* t = numberText.Get()) t->SetText(std::to_string(progress) + "/" + std::to_string(unlockValue));
    // Ownership is checked before progress, so an owned skin shows as claimed however many
    // advertisements are counted.
    if (data && data->IsSkinUnlock(_item)) {
        ShowIfSet(claimButton, false);
        ShowIfSet(watchAdButton, false);
        ShowIfSet(numberText, false);
        ShowIfSet(claimedObj, true);
        return;
    }
    ShowIfSet(numberText, true);
    ShowIfSet(claimedObj, false);
    ShowIfSet(claimButton, progress >= unlockValue);
    ShowIfSet(watchAdButton, progress < unlockValue);
}

void GiftItem::WatchAd() {
    PlayClick();
    AdManager* ads = AdManager::Instance();
    if (!ads) {
        Log::Warn("GiftItem: no advertisement facade; no progress");
        return;
    }
    WeakRef<PopupGift> box(_controller);
    ads->ShowRewardedAd(kWatchPlacement, [box] {
        // Read when the reward arrives: another door's claim may have spent progress meanwhile.
        GameDataManager* data = GameDataManager::Instance();
        if (!data) return;
        // Stored before the box is looked up, so a reward still counts when the popup has gone.
        data->SetAdProgressCount(data->GetAdProgress() + 1);
        if (PopupGift* p = box.Get()) p->onWatchAdOrClaimSkin.Invoke();
    });
}

void GiftItem::Claim() {
    PlayClick();
    GameDataManager* data = GameDataManager::Instance();
    // A second tap, or a button left showing by an older state, must not spend progress twice.
    if (!data || _item.empty() || data->IsSkinUnlock(_item) || data->GetAdProgress() < unlockValue) {
        UpdateValue();
        return;
    }
    // Takes off just the price and leaves the surplus for other doors: 8 watched against a price
    // of 6 leaves 2.
    data->SetAdProgressCount(data->GetAdProgress() - unlockValue);
    data->UnlockSkin(_item);
    if (PopupMenuController* hub = PopupMenuController::Instance()) hub->OpenPopupReceiveSkin(_item, false, nullptr);
    if (PopupGift* p = _controller.Get()) p->onWatchAdOrClaimSkin.Invoke();
    UpdateValue();
}

}  // namespace rb::game
