/*
 * Fills the doors with skin names kept in GameDataManager and runs the controls that redraw them.
 * Initialized shows the stored list, or draws a new one through Refresh when it is empty. Both
 * redraw paths clear that list and set the refresh time before calling Refresh, which stores the
 * new names and opens the doors one after another. CanRefresh decides between the free button and
 * the ad button with its count-down; the handle _countDown is stopped before a new routine starts,
 * so that two never write the same text.
 */
#include "game/menu/PopupGift.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/DateTime.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/data/GameDataManager.h"
#include "game/data/SkinData.h"
#include "game/menu/GiftItem.h"
#include "game/services/AdManager.h"
#include "game/services/WidgetHooks.h"

namespace rb::game {

namespace {

// Up to `count` names of `skins` the player lacks, in random order.
std::vector<std::string> DrawLocked(const std::vector<SkinInfo>& skins, size_t count, GameDataManager& data) {
    std::vector<std::string> names;
    for (const SkinInfo& s : skins)
        if (!data.IsSkinUnlock(s.skinName)) names.push_back(s.skinName);
    // Fisher-Yates from the back: Range excludes its upper bound, so slot i - 1 swaps with one of
    // 0 to i - 1, itself included. With no name or one, the loop does not run.
    for (size_t i = names.size(); i > 1; --i)
        std::swap(names[i - 1], names[static_cast<size_t>(Random::Range(0, static_cast<int>(i)))]);
    // Cut after the shuffle, so chance decides which names stay. Too few locked skins give a
    // shorter list.
    if (names.size() > count) names.resize(count);
    return names;
}

constexpr double kRefreshWaitSeconds = 24.0 * 3600.0;

}  // namespace

std::string PopupGift::FormatRefreshIn(double seconds) {
    // Fractions are dropped and hours do not wrap into days: 86399.5 gives 23:59:59, 86400 gives
    // 24:00:00.
    const long long s = seconds > 0 ? static_cast<long long>(seconds) : 0;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%s%02lld:%02lld:%02lld", kRefreshInText, s / 3600, (s / 60) % 60, s % 60);
    return buf;
}

void PopupGift::HookWidgets() {
    // Initialized can run again on the same popup; a second Add would update the doors twice for
    // each event.
    if (_isInit) return;
    _isInit = true;
    onWatchAdOrClaimSkin.Add([this] {
        for (const auto& item : giftItems)
            if (GiftItem* g = item.Get()) g->UpdateValue();
    });
    openAction = [this] {
        _panel.Open(container.Get());
        // closeAction stops the routines and ShowRefreshButtons starts none while the object is
        // inactive, so opening has to start the count-down.
        StopRoutine(_countDown);
        _countDown = StartRoutine(CountDown());
    };
    closeAction = [this] {
        StopAllRoutines();
        _panel.Close(container.Get());
    };
    HookClick(backButton, [this] {
        PlayClick();
        StopAllRoutines();
        Close();
    });
    HookClick(refreshButton, [this] { RefreshData(); });
    HookClick(refreshAdButton, [this] { RefreshDataAd(); });
}

void PopupGift::Initialized() {
    HookWidgets();
    GameDataManager* data = GameDataManager::Instance();
    if (!data) {
        Log::Warn("PopupGift: no game data; the doors stay empty");
        ShowDoors({}, false);
        return;
    }
    const std::vector<std::string> list = data->GetGiftList();
    if (list.empty()) Refresh();
    else {
        ShowDoors(list, false);
        ShowRefreshButtons();
    }
}

void PopupGift::ShowDoors(const std::vector<std::string>& list, bool firstOpen) {
    // Runs over the doors, not the names, so doors beyond the end of a short list get hidden.
    for (size_t j = 0; j < giftItems.size(); ++j) {
        GiftItem* door = giftItems[j].Get();
        if (!door) continue;
        // A door with nothing behind it would offer a claim of no skin.
        door->gameObject()->SetActive(j < list.size());
        if (j < list.size()) door->Init(list[j], this, firstOpen);
    }
}

void PopupGift::Refresh() {
    GameDataManager* data = GameDataManager::Instance();
    if (!data) return;
    const SkinData& skins = *SkinData::Instance();
    // Gives 1 or 2, leaving 4 or 3 doors for normal skins. A shortage in one group is not filled
    // from the other: 2 premium wanted but 1 locked gives at most 1 + 3 = 4 names.
    const int premium = Random::Range(1, 3);
    std::vector<std::string> names = DrawLocked(skins.GetAllPremiumSkin(), static_cast<size_t>(premium), *data);
    const std::vector<std::string> normal =
        DrawLocked(skins.GetNormalSkin(), static_cast<size_t>(kDoorCount - premium), *data);
    names.insert(names.end(), normal.begin(), normal.end());
    // The premium names were put first; without this second shuffle they would sit behind the
    // first doors.
    for (size_t i = names.size(); i > 1; --i)
        std::swap(names[i - 1], names[static_cast<size_t>(Random::Range(0, static_cast<int>(i)))]);
    data->SetGiftList(names);
    const std::vector<std::string> stored = data->GetGiftList();
    ShowDoors(stored, true);

    // An earlier opening sequence still running would go on opening doors that now hold new skins.
    _doorsTween.Kill();
    WeakRef<PopupGift> self(this);
    // Starts at -1 so that door 0 counts as passed too. If the value jumps from 0 to 3, doors 1, 2
    // and 3 open in that frame.
    auto lastSeen = std::make_shared<int>(-1);
    _doorsTween = Tweens::Int(-1, kDoorCount - 1, kDoorsSeconds,
                              [self, lastSeen](int value) {
                                  PopupGift* p = self.Get();
                                  if (!p || value == *lastSeen) return;
                                  // A fast frame can step over a door: open every one passed.
                                  for (int i = std::max(*lastSeen + 1, 0); i <= value; ++i)
                                      if (static_cast<size_t>(i) < p->giftItems.size())
                                          if (GiftItem* g = p->giftItems[static_cast<size_t>(i)].Get()) g->OpenDoor();
                                  *lastSeen = value;
                              })
                      .SetEase(Ease::InQuad)
                      .SetDelay(kDoorsDelaySeconds)
                      .SetTarget(*gameObject());
    ShowRefreshButtons();
}

void PopupGift::ShowRefreshButtons() {
    GameDataManager* data = GameDataManager::Instance();
    const bool free = data && data->CanRefresh();
    ShowIfSet(refreshButton, free);
    ShowIfSet(refreshAdButton, !free);
    ShowIfSet(timeText, !free);
    if (!free && gameObject()->activeInHierarchy()) {
        StopRoutine(_countDown);
        _countDown = StartRoutine(CountDown());
    }
}

Routine PopupGift::CountDown() {
    for (;;) {
        GameDataManager* data = GameDataManager::Instance();
        if (!data) co_return;
        if (data->CanRefresh()) {
            ShowIfSet(refreshButton, true);
            ShowIfSet(refreshAdButton, false);
            ShowIfSet(timeText, false);
            co_return;
        }
        // Whole seconds keep the text from running one short: 3600.7 elapsed becomes 3600, leaving
        // 82800 and the text 23:00:00 instead of 22:59:59.
        const double elapsed = std::floor((DateTime::UtcNow() - data->GetRefreshTime()).TotalSeconds());
        if (Text* t = timeText.Get()) t->SetText(FormatRefreshIn(kRefreshWaitSeconds - elapsed));
        co_await WaitForSeconds(kTickSeconds);
    }
}

void PopupGift::RefreshData() {
    PlayClick();
    GameDataManager* data = GameDataManager::Instance();
    // The button may still be up from a moment ago; the free redraw is once a day.
    if (!data || !data->CanRefresh()) {
        ShowRefreshButtons();
        return;
    }
    data->SetGiftList({});
    // Set before Refresh, which ends by asking CanRefresh which buttons to show.
    data->SetRefreshTime();
    Refresh();
}

void PopupGift::RefreshDataAd() {
    PlayClick();
    AdManager* ads = AdManager::Instance();
    if (!ads) {
        Log::Warn("PopupGift: no advertisement facade; no redraw");
        return;
    }
    WeakRef<PopupGift> self(this);
    ads->ShowRewardedAd(kRefreshPlacement, [self] {
        PlayClick();
        GameDataManager* data = GameDataManager::Instance();
        if (!data) return;
        // Needs no live popup: if it is gone when the reward arrives, the empty list makes the
        // next Initialized draw anew.
        data->SetGiftList({});
        data->SetRefreshTime();
        // Drawn now even when the box has closed meanwhile, so the paid redraw is kept.
        if (PopupGift* p = self.Get()) p->Refresh();
    });
}

}  // namespace rb::game
