#pragma once
// The daily gift: a calendar of seven days of prizes. Today's can be claimed (it needs the
// network) or claimed twice for a rewarded advertisement (not for a skin); after a claim a
// count-down runs to the next day boundary, in UTC, when the next day becomes today without
// reopening the popup. Built once per menu visit.
#include <vector>

#include "engine/core/DateTime.h"
#include "engine/core/Object.h"
#include "game/data/DailyGiftData.h"
#include "game/level/PopupPanelAnimation.h"
#include "game/services/BasePopup.h"

namespace rb {
class Button;
class Text;
}  // namespace rb

namespace rb::game {

class DailyComponent;

class PopupDailyGift final : public BasePopup {
public:
    static constexpr const char* kPlacement = "daily_gift_x2reward";

    WeakRef<GameObject> container;
    std::vector<WeakRef<DailyComponent>> _listDay;  // day 1 first
    DailyGiftData _dailyGiftData;
    WeakRef<Button> _claimButton, _claimX2Button, _closeButton;
    WeakRef<Text> _countText;
    DateTime lastClaimedTime;
    TimeSpan remainTime;

    void Inititialized();
    bool IsInit() const { return isInit; }
    void FixedUpdate() override;

    void OnClaim();
    void OnClaimX2();

    // Time left to the day boundary after the last claim.
    TimeSpan Remaining() const;
    // "05:12:09"; never below zero.
    static std::string FormatRemaining(TimeSpan span);

private:
    void HookWidgets();
    void BuildDays();
    void ClaimReward(bool x2);
    int TodayIndex() const;  // today's slot, 0-based, within the calendar
    void ShowClaimButtons(bool claimable, bool skinDay);

    PopupPanelAnimation _panel;
    bool isInit = false;
    bool _hooked = false;
};

}  // namespace rb::game
