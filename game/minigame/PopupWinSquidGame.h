#pragma once
// The race's result: the race level, the coins won and the rank counting down from 11/11 to
// the player's place. Double coins for a rewarded advertisement, or close for the plain coins
// (close and back appear 2 s of real time after the popup has opened). One exit per result,
// whichever comes first.
#include <functional>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/level/PopupPanelAnimation.h"
#include "game/services/BasePopup.h"

namespace rb {
class Button;
class Text;
}  // namespace rb

namespace rb::game {

class PopupWinSquidGame final : public BasePopup {
public:
    static constexpr const char* kDoublePlacement = "squidGame_x2_coin";
    static constexpr float kButtonsDelaySeconds = 2.0f;  // real time
    static constexpr float kRankStartSeconds = 1.0f;     // scaled
    static constexpr float kRankStepSeconds = 0.1f;
    static constexpr int kRacers = 11;

    WeakRef<GameObject> container;
    WeakRef<Button> watchAdButton, closeButton, backButton;
    WeakRef<Text> levelText, rankText, coinText;

    void Initialized(int rank, int coin, int level, std::function<void()> onWatchAd, std::function<void()> onClose);
    void OnClose();
    void OnWatchAd();

    bool settled() const { return _settled; }

private:
    void HookWidgets();
    Routine ShowButtonsLater();
    Routine CountRank();

    std::function<void()> _onClose, _onWatchAd;
    PopupPanelAnimation _panel;
    RoutineHandle _buttons, _count;
    int _rank = kRacers;
    bool _hooked = false;
    bool _settled = false;
};

}  // namespace rb::game
