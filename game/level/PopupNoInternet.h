#pragma once
// The scene's notice that there is no internet connection, opened by the popup framework.
#include "engine/core/Object.h"
#include "game/level/PopupPanelAnimation.h"
#include "game/services/BasePopup.h"

namespace rb {
class Button;
}

namespace rb::game {

class PopupNoInternet final : public BasePopup {
public:
    WeakRef<GameObject> container;
    WeakRef<Button> closeButton;

    void Start() override;
    // The framework calls this before each showing.
    void Init();
    // Makes this the controller's no-connection popup.
    void Register(PopupController& controller);

private:
    void HookWidgets();

    PopupPanelAnimation _panel;
    bool _hooked = false;
};

}  // namespace rb::game
