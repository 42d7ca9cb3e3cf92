#pragma once
// The in-level bonus wheel: built afresh at each opening from its catalogue, it spins about
// ten turns on real time, lands on a randomly drawn slot at the top and pays that slot's coin
// multiplier to the level, then closes (which resumes the level).
#include <functional>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/tween/Tween.h"
#include "game/data/LuckyBonusIngame.h"
#include "game/level/PopupPanelAnimation.h"
#include "game/services/BasePopup.h"

namespace rb::game {

class SpinBonusItem;

class PopupSpinIngame final : public BasePopup {
public:
    static constexpr float kSlotDegrees = 45.0f;
    static constexpr float kFirstSlotDegrees = 67.5f;  // slot 0's local angle on the wheel
    static constexpr float kLandingOffsetDegrees = 22.5f;
    static constexpr float kFullTurnsDegrees = 3600.0f;
    static constexpr float kSpinSeconds = 5.0f;  // unscaled
    static constexpr float kTopDegrees = 90.0f;  // where the pointer is

    // Makes one slot under `parent` (the wheel); the scene supplies its look. Unset: a bare slot.
    using SlotFactory = std::function<SpinBonusItem*(GameObject& parent)>;

    WeakRef<GameObject> container;
    LuckyBonusIngame bonusData;
    SlotFactory slotTemplate;
    WeakRef<GameObject> rollObj;
    std::vector<WeakRef<SpinBonusItem>> itemList;

    // Paid with the landed slot's value; unset: the level controller's SetXCoin.
    std::function<void(int value, SpinBonusItem& slot)> onPay;

    void Initialize();

    bool isInit() const { return _isInit; }
    int currentIndex() const { return _currentIndex; }
    int ticks() const { return _ticks; }  // wheel ticks played in the current spin
    Tween spinTween() const { return _spin; }

private:
    Routine SpinRoutine();
    void Landed();
    void ClearWheel();

    PopupPanelAnimation _panel;
    RoutineHandle _spinRoutine;
    Tween _spin;
    bool _isInit = false;
    int _currentIndex = -1;
    int _ticks = 0;
    float _tickAngle = 0;
};

}  // namespace rb::game
