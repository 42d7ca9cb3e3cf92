#pragma once
// The player's settings: music and sound effects with their volumes, vibration (the same stored
// preferences the pause popup shows), screen shake, the touch buttons' size and opacity, the keys
// of the three buttons, and a way back to the default controls. The widgets show the stored
// values each time the popup opens.
#include <array>

#include "engine/core/Object.h"
#include "engine/input/Action.h"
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
    WeakRef<Button> bgmVolumeDownButton;
    WeakRef<Button> bgmVolumeUpButton;
    WeakRef<Text> bgmVolumeText;
    WeakRef<Button> sfxVolumeDownButton;
    WeakRef<Button> sfxVolumeUpButton;
    WeakRef<Text> sfxVolumeText;
    // Left, right and jump: a tap waits for the next key and binds it.
    std::array<WeakRef<Button>, 3> keyButtons;
    std::array<WeakRef<Text>, 3> keyTexts;
    WeakRef<Button> resetVideoButton;
    WeakRef<Button> closeButton;

    static constexpr std::array<Action, 3> kKeyActions = {Action::Left, Action::Right, Action::Jump};
    static constexpr const char* kPressAKey = "Press a key";

    void Awake() override;
    // Shows the stored settings without writing them back.
    void Refresh();

    void ChangeTouchSize(int steps);
    void ChangeTouchAlpha(int steps);
    void ChangeBgmVolume(int steps);
    void ChangeSfxVolume(int steps);
    // Waits for the key to bind to kKeyActions[index]; Escape gives up, a key with a fixed
    // meaning is passed over and the wait goes on.
    void StartRebind(size_t index);
    // -1 when no key is awaited.
    int rebinding() const { return _rebinding; }
    void ResetVideo();

private:
    void HookWidgets();
    void AwaitKey();
    void StopRebind();

    PopupPanelAnimation _panel;
    bool _hooked = false;
    int _rebinding = -1;
};

// Lays the popup out under a popup canvas (1280x720), inactive; the caller activates it and
// calls Show.
PopupSettings* BuildPopupSettings(GameObject* popupRoot);

}  // namespace rb::game
