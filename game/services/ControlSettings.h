#pragma once
// The player's control and view settings: touch-button size and opacity, and screen shake,
// kept as integer player prefs. The static side reads (clamped: a damaged or hand-edited value
// never yields unusable buttons) and writes them; the component, on the touch controls, keeps
// its buttons in step from its Start on and whenever a setting changes.
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace rb::game {

class ControlSettings final : public Component {
public:
    static constexpr std::string_view kTouchSizeKey = "touch_size";     // percent of the normal size
    static constexpr std::string_view kTouchAlphaKey = "touch_alpha";   // percent opacity
    static constexpr std::string_view kScreenShakeKey = "screen_shake"; // 1 on, 0 off

    static constexpr int kTouchSizeMinPercent = 75;
    static constexpr int kTouchSizeMaxPercent = 150;
    static constexpr int kTouchSizeDefaultPercent = 100;
    // Below a fifth the buttons can no longer be found on a busy background.
    static constexpr int kTouchAlphaMinPercent = 20;
    static constexpr int kTouchAlphaMaxPercent = 100;
    static constexpr int kTouchAlphaDefaultPercent = 60;
    static constexpr bool kScreenShakeDefault = true;

    static int TouchSizePercent();
    static float TouchScale() { return static_cast<float>(TouchSizePercent()) / 100.0f; }
    static int TouchAlphaPercent();
    static float TouchOpacity() { return static_cast<float>(TouchAlphaPercent()) / 100.0f; }
    static bool ScreenShake();

    // Each clamps, stores, and tells the listeners when the stored value changes.
    static void SetTouchSizePercent(int percent);
    static void SetTouchAlphaPercent(int percent);
    static void SetScreenShake(bool on);
    // All three back to their defaults.
    static void ResetVideoSettings();

    // Sets CameraShake::allowShake from the setting.
    static void ApplyScreenShake();

    // Fired after any setting changed.
    static EventList<>& Changed();

    // The touch buttons: scaled by TouchScale(), their picture's alpha set to TouchOpacity().
    std::vector<WeakRef<GameObject>> buttons;

    void Start() override;
    void OnDestroy() override;
    // Applies the current settings to the buttons and the camera shake.
    void Apply();

private:
    EventList<>::Id listener_ = 0;
};

}  // namespace rb::game
