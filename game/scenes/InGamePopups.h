#pragma once
// Builds the popups of a level (or the mini-game) under the scene's popup layer: pause,
// revive offer, bonus wheel, receive-skin offer and no-connection notice, laid out on the
// 1280x720 canvas, and the hub that opens them. Every popup starts inactive.
namespace rb {
class Scene;
}

namespace rb::game {

struct PopupLayer;
struct LuckyBonusIngame;
class PopupInGameController;
class PopupNoInternet;
class PopupPause;
class PopupReceiveSkin;
class PopupRevive;
class PopupSpinIngame;

struct InGamePopups {
    PopupInGameController* hub = nullptr;
    PopupPause* pause = nullptr;
    PopupRevive* revive = nullptr;
    PopupSpinIngame* spin = nullptr;
    PopupNoInternet* noInternet = nullptr;
    PopupReceiveSkin* receiveSkin = nullptr;
};

// The scene's no-connection notice, registered with the layer's popup owner.
PopupNoInternet* BuildPopupNoInternet(const PopupLayer& layer);

InGamePopups BuildInGamePopups(Scene& scene, const PopupLayer& layer, const LuckyBonusIngame& bonus);

class PopupWinSquidGame;
// The race's result popup, hooked into the hub as its win popup.
PopupWinSquidGame* BuildRaceWinPopup(const PopupLayer& layer, PopupInGameController& hub);

}  // namespace rb::game
