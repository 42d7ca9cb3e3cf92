#pragma once
// The player's settings: music, sound effects and vibration (the same stored preferences the
// pause popup shows), screen shake, and the touch buttons' size and opacity, with a way back to
// the default video settings. The widgets show the stored values each time the popup opens.
#include "engine/core/Object.h"
#include "game/level/PopupPanelAnimation.h"
#include "game/services/BasePopup.h"

namespace rb {
class Button;
class GameObject;
class Text;
class Toggle;
}  // namespace rb

namespace rb::game {

class PopupSettings final : public BasePopup {
public:
    static constexpr const char* kTitle = "SETTINGS";
    // Steps of the - / + buttons; the ends are ControlSettings' limits.
    static constexpr int kTouchSizeStepPercent = 25;
    static constexpr int kTouchAlphaStepPercent = 20;

    WeakRef<GameObject> container;  // the panel that zooms
    WeakRef<Toggle> bgmToggle;
    WeakRef<Toggle> sfxToggle;
    WeakRef<Toggle> vibrateToggle;
    WeakRef<Toggle> shakeToggle;
    WeakRef<Button> touchSizeDownButton;
    WeakRef<Button> touchSizeUpButton;
    WeakRef<Text> touchSizeText;
    WeakRef<Button> touchAlphaDownButton;
    WeakRef<Button> touchAlphaUpButton;
    WeakRef<Text> touchAlphaText;
    WeakRef<Button> resetVideoButton;
    WeakRef<Button> closeButton;

    void Awake() override;
    // Shows the stored settings without writing them back.
    void Refresh();

    void ChangeTouchSize(int steps);
    void ChangeTouchAlpha(int steps);
    void ResetVideo();

private:
    void HookWidgets();

    PopupPanelAnimation _panel;
    bool _hooked = false;
};

// Lays the popup out under a popup canvas (1280x720), inactive; the caller activates it and
// calls Show.
PopupSettings* BuildPopupSettings(GameObject* popupRoot);

}  // namespace rb::game
