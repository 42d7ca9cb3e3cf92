#pragma once
// Asks whether to leave the game: the back key's answer at the menu, where nothing is left to
// go back to.
#include "engine/core/Object.h"
#include "game/level/PopupPanelAnimation.h"
#include "game/services/BasePopup.h"

namespace rb {
class Button;
class GameObject;
}  // namespace rb

namespace rb::game {

class PopupQuit : public BasePopup {
public:
    WeakRef<GameObject> container;
    WeakRef<Button> quitButton;
    WeakRef<Button> stayButton;

    void OnEnable() override;
    void Quit();

private:
    bool _isInit = false;
    PopupPanelAnimation _panel;
};

}  // namespace rb::game
