#pragma once
// The pause popup: stops the level (time scale 0) while it is up, holds the sound, music and
// vibration settings, and offers continue, replay, home and a skip of the level paid by a
// rewarded advertisement. In the mini-game it pauses that instead and has no skip.
#include <functional>
#include <string_view>

#include "engine/core/Object.h"
#include "game/level/PopupPanelAnimation.h"
#include "game/services/BasePopup.h"
#include "game/services/Haptics.h"

namespace rb {
class Button;
class Toggle;
}  // namespace rb

namespace rb::game {

class PopupPause final : public BasePopup {
public:
    static constexpr std::string_view kVibrationKey = Haptics::kVibrationKey;
    static constexpr int kVibrationOn = Haptics::kVibrationOn;
    static constexpr int kVibrationOff = Haptics::kVibrationOff;
    static constexpr const char* kSkipPlacement = "in_game_skip_level";

    WeakRef<GameObject> container;
    WeakRef<Button> replayButton;
    WeakRef<Button> homeButton;
    WeakRef<Button> skipButton;
    WeakRef<Button> closeButton;
    WeakRef<Toggle> sfxToggle;
    WeakRef<Toggle> bgmToggle;
    WeakRef<Toggle> vibrateToggle;

    // Set by the mini-game scene: pauses (true) or resumes (false) its race. While set, this
    // popup serves the mini-game: no skip, and replay reloads the scene.
    std::function<void(bool paused)> miniGamePause;
    // Replay in the mini-game; unset: SceneLoader::ReloadScene.
    std::function<void()> reloadScene;

    void Awake() override;
    void Init();

    static bool IsVibrationOn();
    static void SetVibration(bool on);

    bool InMiniGame() const { return static_cast<bool>(miniGamePause); }

private:
    void HookWidgets();
    void CloseSteps();
    void OnReplay();
    void OnHome();
    void OnSkip();
    void SetPaused(bool paused);

    PopupPanelAnimation _panel;
    bool _hooked = false;
    bool _leaving = false;   // replay or home asked: further taps wait for the scene change
    bool _skipAsked = false; // one skip per opening, however often the button is tapped
};

}  // namespace rb::game
