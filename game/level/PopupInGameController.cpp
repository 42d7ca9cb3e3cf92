/*
 * Connects the level to its popups. Start fills the level's empty hooks with callbacks into this
 * hub, and each Open method checks what it needs, prepares the popup, then hands it to Present to
 * be activated and shown. When something is missing, Present only logs, and the Open methods that
 * were given a closing or completing callback run it so the caller isn't left waiting.
 */
#include "game/level/PopupInGameController.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/level/GamePlayController.h"
#include "game/level/PopupPause.h"
#include "game/level/PopupRevive.h"
#include "game/level/PopupSpinIngame.h"
#include "game/services/PopupController.h"

namespace rb::game {

void PopupInGameController::Awake() { ClaimInstance(); }

void PopupInGameController::OnDestroy() { ReleaseInstance(); }

void PopupInGameController::Start() {
    // The level reaches its popups through its hooks; a scene that wired its own keeps them.
    GamePlayController* level = GamePlayController::Instance();
    if (!level) return;
    // The level keeps these callbacks, so they hold the hub weakly; once it is gone, pause does
    // nothing while revive and receive-skin run their closing callback.
    WeakRef<PopupInGameController> self(this);
    if (!level->openPopupPause)
        level->openPopupPause = [self] {
            if (auto* hub = self.Get()) hub->OpenPopupPause();
        };
    // Hooked only if the popup exists, so the level can still tell from the empty hook that there
    // is no revive offer.
    if (!level->openPopupRevive && popupRevive)
        level->openPopupRevive = [self](std::function<void()> watch, std::function<void()> close,
                                        const std::string& skin) {
            if (auto* hub = self.Get()) hub->OpenPopupRevive(std::move(watch), std::move(close), skin);
            else if (close) close();
        };
    if (!level->openPopupReceiveSkin && popupReceiveSkin && receiveSkinInit)
        level->openPopupReceiveSkin = [self](const std::string& skin, std::function<void()> complete) {
            if (auto* hub = self.Get()) hub->OpenPopupReceiveSkin(skin, std::move(complete));
            else if (complete) complete();
        };
}

// The controller set on this hub goes first; the global instance is the fallback.
PopupController* PopupInGameController::Controller() {
    if (PopupController* c = controller.Get()) return c;
    return PopupController::Instance();
}

bool PopupInGameController::Present(BasePopup* popup, const char* what) {
    PopupController* c = Controller();
    if (!popup || !c) {
        // The message names the popup if that is missing, otherwise the controller.
        Log::Warn(std::string("PopupInGameController: no ") + (popup ? "popup controller" : what) + " to show");
        return false;
    }
    popup->gameObject()->SetActive(true);
    popup->Show(*c);
    return true;
}

void PopupInGameController::OpenPopupPause() {
    PopupPause* p = popupPause.Get();
    if (!p || !Controller()) {
        // Reached only with the popup or controller missing, so this call just logs and shows
        // nothing.
        Present(p, "pause popup");
        return;
    }
    // Active first: Init shows or hides the popup's own widgets.
    p->gameObject()->SetActive(true);
    p->Init();
    Present(p, "pause popup");
}

void PopupInGameController::OpenPopupRevive(std::function<void()> onWatchAd, std::function<void()> onClose,
                                            const std::string& skin) {
    PopupRevive* p = popupRevive.Get();
    if (!p || !Controller()) {
        // Nobody can answer the offer: it counts as declined, or the level would hang dead.
        Present(p, "revive popup");
        if (onClose) onClose();
        return;
    }
    // Comes after the check above, since the callbacks are moved away here and the declining path
    // still needs onClose. It also sets the popup's open and close actions, which must be in place
    // before it is shown.
    p->Initialized(std::move(onWatchAd), std::move(onClose), skin);
    Present(p, "revive popup");
}

void PopupInGameController::OpenSpinIngame() {
    PopupSpinIngame* p = popupSpinIngame.Get();
    if (!p || !Controller()) {
        // The multiplier item paused the level to open the wheel; without one it must go on.
        Present(p, "bonus wheel");
        if (GamePlayController* level = GamePlayController::Instance()) level->Resume();
        return;
    }
    p->gameObject()->SetActive(true);
    p->Initialize();
    Present(p, "bonus wheel");
}

void PopupInGameController::OpenPopupReceiveSkin(const std::string& skin, std::function<void()> complete) {
    BasePopup* p = popupReceiveSkin.Get();
    if (!p || !receiveSkinInit || !Controller()) {
        // Null forces the logging path even when the popup exists but its init function is unset,
        // so it isn't shown unprepared.
        Present(nullptr, "receive-skin popup");
        if (complete) complete();
        return;
    }
    receiveSkinInit(skin, true, std::move(complete));
    Present(p, "receive-skin popup");
}

void PopupInGameController::OpenPopupWin(int rank, int coin, int level, std::function<void()> onWatchAd,
                                         std::function<void()> onClose) {
    BasePopup* p = popupWin.Get();
    if (!p || !winInit || !Controller()) {
        Present(nullptr, "win popup");
        if (onClose) onClose();
        return;
    }
    // Both callbacks belong to the popup's init from here on; onClose is run by this method only
    // on the path above.
    winInit(rank, coin, level, std::move(onWatchAd), std::move(onClose));
    Present(p, "win popup");
}

}  // namespace rb::game
