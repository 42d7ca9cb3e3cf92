#pragma once
// The menu's lucky wheel: eight prize slots, one of them a skin the player lacks. One free spin
// per cooldown and any number paid by rewarded advertisements; the first free spin lands on the
// catalogue's first-reward slot. The wheel turns ten whole turns from where it stands and stops
// with the drawn slot under the pointer; the prize goes to the double-reward popup (coins, lives)
// or the receive-skin offer. A free spin is recorded when its prize is handed out, so quitting
// mid-spin keeps it.
#include <functional>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/tween/Tween.h"
#include "game/data/LuckySpinData.h"
#include "game/level/PopupPanelAnimation.h"
#include "game/services/BasePopup.h"

namespace rb {
class Button;
class Text;
}  // namespace rb

namespace rb::game {

class SpinItem;

class PopupLuckySpin final : public BasePopup {
public:
    static constexpr const char* kPlacement = "Rewarded_Spin";
    static constexpr float kSpinSeconds = 5.0f;
    static constexpr int32_t kNoSkinLeftCoins = 2000;  // a skin slot with every skin owned
    static constexpr const char* kFaceName = "Face";  // the wheel's picture, kept when the slots go

    using SlotFactory = std::function<SpinItem*(GameObject& wheel)>;

    WeakRef<GameObject> container;
    LuckySpinData data;
    SlotFactory spinItemTemplate;
    std::vector<WeakRef<SpinItem>> itemList;
    WeakRef<Button> closeButton, adSpinButton, freeSpinButton;
    WeakRef<GameObject> rollObj;
    WeakRef<Text> timeRemain;

    void Initialized();
    void OnFreeSpinButtonClick();
    void OnAdSpinButtonClick();

    bool spinning() const { return _spin.IsActive(); }
    int lastIndex() const { return _lastIndex; }
    int ticks() const { return _ticks; }
    // "07:59:59"; never below zero.
    static std::string FormatRemaining(double seconds);

private:
    void HookWidgets();
    void ShowFreeState();
    void ShowCooldownState();
    void Spin(bool free);
    void ShowResult(int index, bool free);
    int DrawIndex() const;
    Routine CountDown();

    PopupPanelAnimation _panel;
    RoutineHandle _countDown;
    Tween _spin;
    bool _isInit = false;
    int _lastIndex = -1;
    int _ticks = 0;
    float _tickAngle = 0;
};

}  // namespace rb::game
