#pragma once
// The revive offer shown when the ball dies on its last life: revive for a rewarded
// advertisement (or for free when isWatchAd is off), or decline and lose the level. The
// decline button appears only after the offer has been up for 2 s of real time. Each offer
// settles once: one revive or one loss, however the buttons are tapped.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/level/PopupPanelAnimation.h"
#include "game/services/BasePopup.h"

namespace rb {
class Button;
class SkeletonAnimation;
class UiImage;
}  // namespace rb

namespace rb::game {

class PopupRevive final : public BasePopup {
public:
    static constexpr float kDeclineDelaySeconds = 2.0f;  // real time
    static constexpr const char* kRevivePlacement = "in_game_revive";

    WeakRef<GameObject> container;
    WeakRef<GameObject> adIcon;
    std::string greenButtonSprite;  // the revive button's picture when no advertisement is needed
    WeakRef<SkeletonAnimation> ball;
    WeakRef<Button> watchAdButton;
    WeakRef<Button> closeButton;
    bool isWatchAd = true;

    void Awake() override;
    void Initialized(std::function<void()> onWatchAd, std::function<void()> onClose, const std::string& skin);

    bool settled() const { return _settled; }

private:
    void HookWidgets();
    void OpeningStep();
    void OpenCompleteStep();
    void CloseStep();
    void ReviveStep();
    void Revive();
    static std::string LevelParam();
    Routine ShowDeclineLater();

    std::function<void()> _onClose;
    std::function<void()> _onWatchAd;
    PopupPanelAnimation _panel;
    RoutineHandle _declineRoutine;
    bool _hooked = false;
    bool _settled = false;  // this offer has been answered
};

}  // namespace rb::game
