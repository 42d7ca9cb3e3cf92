#pragma once
// The popup hub of the level scenes and the mini-game: prepares each in-level popup, activates
// it and shows it with the scene's PopupController. The newest hub wins.
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/InstanceSlot.h"
#include "engine/core/Object.h"
#include "game/services/PopupController.h"

namespace rb::game {

class BasePopup;
class PopupPause;
class PopupRevive;
class PopupSpinIngame;

class PopupInGameController final : public Component, public SingleInstance<PopupInGameController> {
public:
    WeakRef<PopupController> controller;
    WeakRef<BasePopup> popupReceiveSkin;
    WeakRef<PopupSpinIngame> popupSpinIngame;
    WeakRef<PopupRevive> popupRevive;
    WeakRef<PopupPause> popupPause;
    WeakRef<BasePopup> popupWin;

    // The receive-skin and mini-game win popups prepare themselves through these (their own
    // Initialized); the scenes that have them set them.
    std::function<void(const std::string& skin, bool needWatchAd, std::function<void()> complete)> receiveSkinInit;
    std::function<void(int rank, int coin, int level, std::function<void()> onWatchAd, std::function<void()> onClose)>
        winInit;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void OpenPopupPause();
    void OpenPopupRevive(std::function<void()> onWatchAd, std::function<void()> onClose, const std::string& skin);
    void OpenSpinIngame();
    void OpenPopupReceiveSkin(const std::string& skin, std::function<void()> complete);
    void OpenPopupWin(int rank, int coin, int level, std::function<void()> onWatchAd, std::function<void()> onClose);

private:
    // Activates and shows; false (with a log line) when the popup or the controller is missing.
    bool Present(BasePopup* popup, const char* what);
    PopupController* Controller();
};

}  // namespace rb::game
