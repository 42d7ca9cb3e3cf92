/*
 * Runs the daily gift calendar: it works out which day is today, paints the day slots, and offers
 * either the claim buttons or a count-down to the next day. Both claim paths end in ClaimReward,
 * which refuses a day already claimed, records the claim, grants the items and switches to the
 * count-down. When that runs out, FixedUpdate rebuilds the calendar. The count-down and the step
 * to the next day share lastClaimedTime, so it has to be refreshed whenever a claim is made.
 */
#include "game/menu/PopupDailyGift.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/platform/Device.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/data/GameDataManager.h"
#include "game/menu/DailyComponent.h"
#include "game/menu/PopupMenuController.h"
#include "game/menu/RewardGrant.h"
#include "game/services/AdManager.h"
#include "game/services/MobileNotification.h"
#include "game/services/PopupController.h"
#include "game/services/SoundManager.h"

namespace rb::game {

namespace {

using Status = DailyComponent::DailyGiftStatus;

void SetShown(const WeakRef<Button>& b, bool shown) {
    if (Button* button = b.Get()) button->gameObject()->SetActive(shown);
}

bool Contains(const std::vector<int32_t>& days, int32_t day) {
    return std::find(days.begin(), days.end(), day) != days.end();
}

bool HasSkin(const DailyGiftItem& day) {
    return std::any_of(day.itemData.begin(), day.itemData.end(), [](const ItemData& i) { return !i.skinName.empty(); });
}

}  // namespace

// A span below zero shows as 00:00:00, and fractions are cut off. Hours are not wrapped at a day:
// 90061.9 seconds gives 25:01:01.
std::string PopupDailyGift::FormatRemaining(TimeSpan span) {
    const double total = span.TotalSeconds();
    const long long s = total > 0 ? static_cast<long long>(total) : 0;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", s / 3600, (s / 60) % 60, s % 60);
    return buf;
}

// Counts to the midnight after the claim's date, not to 24 hours after the claim: claimed at
// 22:30, the wait at 23:15 is 45 minutes. Zero or less means that the boundary has passed.
TimeSpan PopupDailyGift::Remaining() const { return lastClaimedTime.Date().AddDays(1) - DateTime::UtcNow(); }

// Turns the saved day number, counted from 1, into an index from 0: with 7 days, 9 gives 6 and 0
// gives 0. An empty calendar also gives 0, so callers must check for that before indexing.
int PopupDailyGift::TodayIndex() const {
    GameDataManager* d = GameDataManager::Instance();
    const int count = static_cast<int>(_dailyGiftData.data.size());
    if (!d || count == 0) return 0;
    // A damaged or edited save may hold any day number: the calendar has only so many days.
    return std::clamp(d->GetDailyIndex(), 1, count) - 1;
}

// Runs its body once per popup, since Inititialized may come again and a second set of listeners
// would make one tap act twice.
void PopupDailyGift::HookWidgets() {
    if (_hooked) return;
    _hooked = true;
    if (Button* b = _closeButton.Get())
        b->onClick.AddListener([this] {
            if (AdManager* ads = AdManager::Instance()) ads->ShowBanner(nullptr);
            if (SoundManager* s = SoundManager::Instance()) s->PlayButtonSound();
            Close();
        });
    if (Button* b = _claimButton.Get()) b->onClick.AddListener([this] { OnClaim(); });
    if (Button* b = _claimX2Button.Get()) b->onClick.AddListener([this] { OnClaimX2(); });
    openAction = [this] { _panel.Open(container.Get()); };
    closeAction = [this] { _panel.Close(container.Get()); };
}

void PopupDailyGift::Inititialized() {
    if (AdManager* ads = AdManager::Instance()) ads->HideBanner();
    isInit = false;
    HookWidgets();
    BuildDays();
    isInit = true;
}

// Also decides whether FixedUpdate does anything, as that works only while the count-down text is
// active. A day with a skin gets the plain claim button alone.
void PopupDailyGift::ShowClaimButtons(bool claimable, bool skinDay) {
    SetShown(_claimButton, claimable);
    SetShown(_claimX2Button, claimable && !skinDay);
    if (Text* t = _countText.Get()) t->gameObject()->SetActive(!claimable);
}

void PopupDailyGift::BuildDays() {
    GameDataManager* d = GameDataManager::Instance();
    if (!d) return;
    // Has to be loaded before the check below, because Remaining() counts from it.
    lastClaimedTime = d->GetLastClaimedTime();
    // Today's claimed and its day boundary passed: the next day is today. The boundary is the
    // one the count-down shows, so a count-down that ends never offers the same day again.
    if (Contains(d->GetClaimedDays(), d->GetDailyIndex()) && Remaining().TotalSeconds() <= 0 && d->IsDailyEnable())
        d->SetNextDailyGift();
    // Read after the step above, which may have moved the day on.
    const int today = TodayIndex() + 1;
    const auto& claimed = d->GetClaimedDays();
    for (size_t i = 0; i < _listDay.size() && i < _dailyGiftData.data.size(); ++i) {
        DailyComponent* slot = _listDay[i].Get();
        if (!slot) continue;
        const int n = static_cast<int>(i) + 1;
        const DailyGiftItem& day = _dailyGiftData.data[i];
        if (n < today) {
            slot->Init(day, Contains(claimed, n) ? Status::Claimed : Status::NotClaimed, false, nullptr);
        } else if (n == today) {
            const bool done = Contains(claimed, n);
            slot->Init(day, done ? Status::Claimed : Status::Ready, true, nullptr);
            ShowClaimButtons(!done, HasSkin(day));
        } else {
            // A day still to come is Ready like an unclaimed today; only the false flag tells the
            // two apart.
            slot->Init(day, Status::Ready, false, nullptr);
        }
    }
}

void PopupDailyGift::FixedUpdate() {
    Text* t = _countText.Get();
    if (!t || !t->gameObject()->activeInHierarchy()) return;
    remainTime = Remaining();
    // Returns without writing a text, as the rebuild may have hidden it. If the day cannot move on
    // yet, the text stays active and the next step tries again.
    if (remainTime.TotalSeconds() <= 0) {
        BuildDays();  // the next day is today now
        return;
    }
    t->SetText(FormatRemaining(remainTime));
}

void PopupDailyGift::OnClaim() {
    if (SoundManager* s = SoundManager::Instance()) s->PlayButtonSound();
    if (!platform::Device::IsOnline()) {
        if (PopupController* c = PopupController::Instance()) c->ShowNoInternet();
        return;
    }
    ClaimReward(false);
}

void PopupDailyGift::OnClaimX2() {
    if (SoundManager* s = SoundManager::Instance()) s->PlayButtonSound();
    AdManager* ads = AdManager::Instance();
    if (!ads) return;
    // The advertisement may outlast the popup, so its reward holds a weak reference and does
    // nothing once the popup is gone.
    WeakRef<PopupDailyGift> self(this);
    ads->ShowRewardedAd(kPlacement, [self] {
        if (PopupDailyGift* p = self.Get()) p->ClaimReward(true);
    });
}

void PopupDailyGift::ClaimReward(bool x2) {
    GameDataManager* d = GameDataManager::Instance();
    if (!d || _dailyGiftData.data.empty()) return;
    // The index is clamped but the saved number may not be, so both are looked up: a saved 9 in a
    // 7 day calendar checks days 7 and 9.
    const int k = TodayIndex();
    // A second tap, or a video's reward after a plain claim, finds the day already claimed.
    if (Contains(d->GetClaimedDays(), k + 1) || Contains(d->GetClaimedDays(), d->GetDailyIndex())) return;
    const DailyGiftItem& day = _dailyGiftData.data[static_cast<size_t>(k)];
    d->ClaimDailyReward(day, x2);
    // With fewer slots than days there may be no slot; the reward is still granted, only without
    // an object for it to come from.
    DailyComponent* slot = static_cast<size_t>(k) < _listDay.size() ? _listDay[static_cast<size_t>(k)].Get() : nullptr;
    GameObject* from = slot ? slot->gameObject() : nullptr;
    // Doubling covers coins and lives, so 50 coins become 100; a skin is handed over once either
    // way.
    const int32_t times = x2 ? 2 : 1;
    for (const ItemData& item : day.itemData) {
        if (item.coinValue > 0) GrantCoins(item.coinValue * times, from);
        if (item.lifeValue > 0) GrantLives(item.lifeValue * times, from);
        if (!item.skinName.empty())
            if (PopupMenuController* hub = PopupMenuController::Instance()) hub->OpenPopupReceiveSkin(item.skinName, false, nullptr);
    }
    if (MobileNotification* n = MobileNotification::Instance()) n->DailyRewardResetReminder(false);
    // Refreshed before the count-down text is shown, or it would count from the previous claim.
    lastClaimedTime = d->GetLastClaimedTime();
    if (slot) slot->SetClaimed();
    ShowClaimButtons(false, false);
}

}  // namespace rb::game
