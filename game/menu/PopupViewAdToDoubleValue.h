#pragma once
// The double reward: a coin or life prize (from the lucky wheel) paid once on "No thanks" or
// twice for a rewarded advertisement. It pays once, whichever comes first.
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/data/ItemData.h"
#include "game/level/PopupPanelAnimation.h"
#include "game/services/BasePopup.h"

namespace rb {
class Button;
class Text;
}  // namespace rb

namespace rb::game {

class PopupViewAdToDoubleValue final : public BasePopup {
public:
    static constexpr const char* kPlacement = "double_value";
    static constexpr float kNoThanksDelaySeconds = 2.0f;  // scaled

    WeakRef<GameObject> container, coinObj, lifeObj;
    WeakRef<Text> valueText;
    WeakRef<Button> watchAd, noThanks;
    ItemData data;

    void Init(const ItemData& itemData);
    void Decline();
    void Watch();

    bool paid() const { return _paid; }

private:
    void HookWidgets();
    void Pay(int32_t times);
    Routine ShowNoThanksLater();

    PopupPanelAnimation _panel;
    RoutineHandle _noThanks;
    bool _hooked = false;
    bool _paid = false;
};

}  // namespace rb::game
