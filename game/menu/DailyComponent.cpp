/*
 * Fills one day's cell from its gift and status. Init clears the parts an earlier gift may have
 * shown, applies each item, then the tick and grey marks, and last the touches that belong to
 * today; the order matters, since later steps override earlier ones. SetClaimed runs the stored
 * action, if there is one, and redraws only the marks.
 */
#include "game/menu/DailyComponent.h"

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"

namespace rb::game {

namespace {
void SetShown(const WeakRef<GameObject>& g, bool shown) {
    if (GameObject* o = g.Get()) o->SetActive(shown);
}
}  // namespace

void DailyComponent::Init(const DailyGiftItem& dailyGift, DailyGiftStatus status, bool today,
                          std::function<void()> claimAction) {
    _dailyGift = dailyGift;
    _claimAction = std::move(claimAction);
    _status = status;
    _today = today;
    SetShown(coinObj, false);
    SetShown(heartObj, false);
    if (SkeletonAnimation* s = ballSkel.Get()) s->gameObject()->SetActive(false);
    if (Text* t = valueText.Get()) t->SetText("");
    for (const ItemData& item : _dailyGift.itemData) ApplyItem(item);
    ApplyStatus();
    if (UiImage* bg = bgImage.Get()) {
        const std::string& face = today ? todaySprite : notTodaySprite;
        if (!face.empty()) bg->spriteName = face;
    }
    // Must follow ApplyStatus, which greys a NotClaimed day; today is shown without the grey.
    if (today) SetShown(grayObj, false);
}

void DailyComponent::ApplyItem(const ItemData& item) {
    Text* t = valueText.Get();
    if (item.coinValue != 0) {
        SetShown(coinObj, true);
        if (t) t->SetText("+ " + std::to_string(item.coinValue) + " COINS\n");
    }
    if (item.lifeValue != 0) {
        SetShown(heartObj, true);
        // Appended to the coin line, which ends in a line break: 100 coins and 2 lives read "+ 100
        // COINS" above "+ 2 LIVES".
        if (t) t->SetText(t->text + "+ " + std::to_string(item.lifeValue) + " LIVES");
    }
    if (!item.skinName.empty()) {
        if (SkeletonAnimation* s = ballSkel.Get()) {
            s->gameObject()->SetActive(true);
            s->SetInitialSkinAndRebuild(item.skinName);
        }
        if (t) t->gameObject()->SetActive(!t->text.empty());  // a skin alone needs no words
    }
}

void DailyComponent::ApplyStatus() {
    SetShown(tickObj, _status == DailyGiftStatus::Claimed);
    SetShown(grayObj, _status == DailyGiftStatus::NotClaimed);
}

void DailyComponent::SetClaimed() {
    if (_claimAction) _claimAction();
    _status = DailyGiftStatus::Claimed;
    ApplyStatus();
}

}  // namespace rb::game
