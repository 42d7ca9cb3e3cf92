/*
 * Builds the wheel from the spin catalogue, turns it to a slot drawn beforehand and hands out that
 * slot's prize. Initialized fills itemList and sets the open and close actions; a button press
 * leads to Spin, which takes an index from DrawIndex, runs the _spin tween and ends in ShowResult.
 * The active tween is the lock against overlapping spins, tested by both click handlers and again
 * when the advertisement pays out. Between spins the popup is in a free or a cooldown state, and
 * CountDown leads from the second to the first.
 */
#include "game/menu/PopupLuckySpin.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/DateTime.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/platform/Device.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/data/CatalogueStore.h"
#include "game/data/GameDataManager.h"
#include "game/menu/PopupMenuController.h"
#include "game/menu/SpinItem.h"
#include "game/menu/WheelSpin.h"
#include "game/services/AdManager.h"
#include "game/services/MobileNotification.h"
#include "game/services/PopupController.h"
#include "game/services/SoundManager.h"
#include "game/services/SoundMenuManager.h"

namespace rb::game {

namespace {
void SetShown(const WeakRef<Button>& b, bool shown) {
    if (Button* button = b.Get()) button->gameObject()->SetActive(shown);
}
}  // namespace

std::string PopupLuckySpin::FormatRemaining(double seconds) {
    // Cuts fractions toward zero and lets hours grow past 24: 28799.6 becomes 28799, shown as
    // 07:59:59.
    const long long s = seconds > 0 ? static_cast<long long>(seconds) : 0;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", s / 3600, (s / 60) % 60, s % 60);
    return buf;
}

void PopupLuckySpin::HookWidgets() {
    // Initialized may be called again, and a second AddListener would make one click run its
    // handler twice.
    if (_isInit) return;
    _isInit = true;
    if (Button* b = closeButton.Get())
        b->onClick.AddListener([this] {
            if (SoundManager* s = SoundManager::Instance()) s->PlayButtonSound();
            Close();
        });
    if (Button* b = adSpinButton.Get()) b->onClick.AddListener([this] { OnAdSpinButtonClick(); });
    if (Button* b = freeSpinButton.Get()) b->onClick.AddListener([this] { OnFreeSpinButtonClick(); });
}

void PopupLuckySpin::Initialized() {
    HookWidgets();
    // Has to come before itemList is cleared, because ShowResult looks the prize up there by
    // index.
    if (_spin.IsActive()) _spin.Complete();  // a spin left running hands out its prize first
    GameObject* wheel = rollObj.Get();
    if (wheel) {
        // Gathered first and destroyed afterwards, so the child list is not changed while it is
        // being walked.
        std::vector<GameObject*> old;
        for (const auto& child : wheel->children())
            if (child->name != kFaceName) old.push_back(child.get());
        for (GameObject* child : old) Destroy(child);
    }
    itemList.clear();

    GameDataManager* gdm = GameDataManager::Instance();
    std::vector<std::string> candidates;
    for (const SkinInfo& s : CatalogueStore::Default().skins().GetNormalSkin()) {
        // The conditional yields a temporary, which the const reference keeps alive for this pass
        // of the loop. Without a data manager every normal skin counts as not owned.
        const auto& owned = gdm ? gdm->GetUnlockedSkin() : std::vector<std::string>{};
        if (std::find(owned.begin(), owned.end(), s.skinName) == owned.end()) candidates.push_back(s.skinName);
    }
    for (size_t i = 0; i < data.spinData.size(); ++i) {
        // A copy: filling the skin slot must not write the drawn skin into the catalogue.
        SpinItemData slot = data.spinData[i];
        if (slot.isSkin) {
            if (!candidates.empty()) {
                const size_t pick = static_cast<size_t>(Random::Range(0, static_cast<int>(candidates.size())));
                slot.itemData.skinName = candidates[pick];
                // Taken out of the candidates so that two skin slots cannot offer the same skin.
                candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(pick));
            } else {
                // Replaces the whole prize, leaving the skin name empty; ShowResult then treats
                // the slot as a coin prize.
                slot.itemData = ItemData{kNoSkinLeftCoins, 0, {}};
            }
        }
        if (!wheel || !spinItemTemplate) continue;
        SpinItem* item = spinItemTemplate(*wheel);
        if (!item) continue;
        Transform& t = item->transform();
        // Slots share the wheel's origin and differ only in their turn about z.
        t.SetLocalPosition({0, 0, 0});
        t.SetLocalScale({1, 1, 1});
        t.SetLocalEulerAngles({0, 0, wheel::SlotAngle(static_cast<int>(i))});
        item->Init(slot);
        itemList.emplace_back(item);
    }

    // Closing stops the count-down but not a turning wheel, so ShowResult can run with the popup
    // closed.
    closeAction = [this] {
        StopRoutine(_countDown);
        _panel.Close(container.Get());
    };
    openAction = [this] {
        _panel.Open(container.Get());
        // Asked at each opening, not when the wheel is built, since the cooldown may have ended in
        // between.
        GameDataManager* d = GameDataManager::Instance();
        if (d && d->IsSpinAvailable()) ShowFreeState();
        else ShowCooldownState();
    };
}

void PopupLuckySpin::ShowFreeState() {
    StopRoutine(_countDown);
    if (Text* t = timeRemain.Get()) t->gameObject()->SetActive(false);
    SetShown(freeSpinButton, true);
    SetShown(adSpinButton, false);
}

void PopupLuckySpin::ShowCooldownState() {
    SetShown(freeSpinButton, false);
    SetShown(adSpinButton, true);
    if (Text* t = timeRemain.Get()) t->gameObject()->SetActive(true);
    // Stopping first leaves one routine writing the time, even when this state is entered twice in
    // a row.
    StopRoutine(_countDown);
    _countDown = StartRoutine(CountDown());
}

Routine PopupLuckySpin::CountDown() {
    GameDataManager* d = GameDataManager::Instance();
    if (!d) co_return;
    // Read once, so the routine counts from one particular spin; after a newly recorded spin
    // ShowCooldownState starts a fresh one.
    const DateTime last = d->GetLastSpinTime();
    const double cooldown = d->GetSpinCooldown().TotalSeconds();
    for (;;) {
        // Floored so the text shows whole seconds left: with a cooldown of 100 and 40.7 elapsed,
        // 60 remain and the text is 00:01:00.
        const double elapsed = std::floor((DateTime::UtcNow() - last).TotalSeconds());
        const double remaining = cooldown - elapsed;
        if (Text* t = timeRemain.Get()) t->SetText(FormatRemaining(remaining));
        if (remaining <= 0) {
            ShowFreeState();
            co_return;
        }
        co_await WaitForSeconds(1.0f);
    }
}

void PopupLuckySpin::OnFreeSpinButtonClick() {
    if (_spin.IsActive()) return;
    if (!platform::Device::IsOnline()) {
        if (PopupController* c = PopupController::Instance()) c->ShowNoInternet();
        return;
    }
    GameDataManager* d = GameDataManager::Instance();
    // Availability is tested at the press itself, whatever the button showed.
    if (!d || !d->IsSpinAvailable()) return;
    // No second press while it turns: the free button goes, the video button waits.
    SetShown(freeSpinButton, false);
    SetShown(adSpinButton, true);
    // ShowResult makes it pressable again.
    if (Button* b = adSpinButton.Get()) b->interactable = false;
    Spin(true);
}

void PopupLuckySpin::OnAdSpinButtonClick() {
    if (_spin.IsActive()) return;
    if (SoundManager* s = SoundManager::Instance()) s->PlayButtonSound();
    AdManager* ads = AdManager::Instance();
    if (!ads) return;
    WeakRef<PopupLuckySpin> self(this);
    ads->ShowRewardedAd(kPlacement, [self] {
        PopupLuckySpin* p = self.Get();
        // Tested again because time passes while the advertisement plays: the popup may be gone or
        // another spin under way.
        if (!p || p->_spin.IsActive()) return;
        if (Button* b = p->adSpinButton.Get()) b->interactable = false;
        p->Spin(false);
    });
}

int PopupLuckySpin::DrawIndex() const {
    const int count = static_cast<int>(itemList.size());
    // An empty wheel gives -1, which Spin takes as nothing to turn. On a first spin the lowest
    // marked slot wins without a random draw.
    if (count == 0) return -1;
    GameDataManager* d = GameDataManager::Instance();
    if (d && d->IsFirstSpin())
        for (int i = 0; i < count; ++i)
            if (const SpinItem* item = itemList[static_cast<size_t>(i)].Get(); item && item->data().isFirstReward) return i;
    return Random::Range(0, count);  // also when no slot is marked as the first reward
}

void PopupLuckySpin::Spin(bool free) {
    GameObject* wheel = rollObj.Get();
    // The prize is settled before the wheel moves; the animation only leads to it.
    const int index = DrawIndex();
    if (!wheel || index < 0) return;
    _lastIndex = index;
    _ticks = 0;
    const float start = wheel->transform().LocalEulerAngles().z;
    _tickAngle = start;
    // Weak references, since the callbacks may run after the wheel or the popup is destroyed.
    WeakRef<GameObject> wheelRef(wheel);
    WeakRef<PopupLuckySpin> self(this);
    _spin = Tweens::Value(start, wheel::LandingAngle(start, index), kSpinSeconds,
                          [wheelRef, self](float angle) {
                              if (GameObject* w = wheelRef.Get()) w->transform().SetLocalEulerAngles({0, 0, angle});
                              PopupLuckySpin* p = self.Get();
                              // Measured from the last tick, in either direction. A frame that
                              // crosses several slots gives one tick: were a slot 45 degrees wide,
                              // a jump from 0 to 100 would sound once and the next tick would fall
                              // due at 145.
                              if (p && std::fabs(angle - p->_tickAngle) >= wheel::kSlotDegrees) {
                                  p->_tickAngle = angle;
                                  ++p->_ticks;
                                  if (SoundMenuManager* s = SoundMenuManager::Instance()) s->PlaySpinSound();
                              }
                          })
                .SetEase(Ease::InOutCubic)
                .SetUpdate(true)
                .SetTarget(*wheel)
                .OnComplete([self, index, free] {
                    if (PopupLuckySpin* p = self.Get()) p->ShowResult(index, free);
                });
}

void PopupLuckySpin::ShowResult(int index, bool free) {
    // Done ahead of the early returns below, so the button comes back even when no prize can be
    // shown.
    if (Button* b = adSpinButton.Get()) b->interactable = true;
    GameDataManager* d = GameDataManager::Instance();
    if (free && d) {
        d->Spin();  // recorded with the prize, so a spin cut short is not lost
        if (MobileNotification* n = MobileNotification::Instance()) n->SetLuckySpinReminder();
        // Comes after the spin is recorded, because CountDown reads the last spin time as it
        // starts. If the popup is closed by now, openAction picks the state at the next opening.
        if (gameObject()->activeInHierarchy()) ShowCooldownState();
    }
    const SpinItem* item = index >= 0 && static_cast<size_t>(index) < itemList.size() ? itemList[static_cast<size_t>(index)].Get() : nullptr;
    if (!item) return;
    PopupMenuController* hub = PopupMenuController::Instance();
    if (!hub) return;
    const ItemData& prize = item->data().itemData;
    // The skin name alone tells the two kinds of prize apart: empty means coins or lives.
    if (prize.skinName.empty()) hub->OpenPopupDoubleReward(prize);
    else hub->OpenPopupReceiveSkin(prize.skinName, true, nullptr);
}

}  // namespace rb::game
