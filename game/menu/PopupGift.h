#pragma once
// The gift box: five doors, each hiding a skin the player lacks (one or two premium). All doors
// share one advertisement progress; a claim spends the door's price. The five skins can be drawn
// again once a day for free, or at any time for a rewarded advertisement. Doors with no skin
// left to offer are hidden.
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/tween/Tween.h"
#include "game/level/PopupPanelAnimation.h"
#include "game/services/BasePopup.h"

namespace rb {
class Button;
class GameObject;
class Text;
}  // namespace rb

namespace rb::game {

class GiftItem;

class PopupGift final : public BasePopup {
public:
    static constexpr const char* kRefreshPlacement = "Rewarded_Refresh_Gift";
    static constexpr int kDoorCount = 5;
    static constexpr float kDoorsDelaySeconds = 1.0f;  // before the first door opens
    static constexpr float kDoorsSeconds = 3.0f;       // from the first door to the last
    static constexpr float kTickSeconds = 1.0f;        // scaled, between count-down texts
    static constexpr const char* kRefreshInText = "Refresh in: ";

    WeakRef<GameObject> container;
    WeakRef<Button> backButton, refreshButton, refreshAdButton;
    std::vector<WeakRef<GiftItem>> giftItems;
    WeakRef<Text> timeText;
    EventList<> onWatchAdOrClaimSkin;  // after every change of the shared progress

    void Initialized();
    void RefreshData();    // the free redraw
    void RefreshDataAd();  // the redraw paid by an advertisement

    // "Refresh in: 23:59:59" for `seconds` left; never below zero.
    static std::string FormatRefreshIn(double seconds);
    bool doorsOpening() const { return _doorsTween.IsActive(); }

private:
    void HookWidgets();
    void Refresh();
    void ShowDoors(const std::vector<std::string>& list, bool firstOpen);
    void ShowRefreshButtons();
    Routine CountDown();

    PopupPanelAnimation _panel;
    RoutineHandle _countDown;
    Tween _doorsTween;
    bool _isInit = false;
};

}  // namespace rb::game
