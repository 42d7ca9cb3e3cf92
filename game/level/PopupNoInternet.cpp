/*
 * Hooks the close button and ties opening and closing to the panel animation. Register gives the
 * controller this popup and a callback to Init, which sets both actions anew on each call.
 */
#include "game/level/PopupNoInternet.h"

#include "engine/ui/Button.h"
#include "game/services/PopupController.h"
#include "game/services/SoundManager.h"

namespace rb::game {

void PopupNoInternet::Start() { HookWidgets(); }

void PopupNoInternet::HookWidgets() {
    // The popup may be shown before its first Start (it starts inactive), so Init hooks too.
    if (_hooked) return;
    _hooked = true;
    if (Button* b = closeButton.Get())
        b->onClick.AddListener([this] {
            if (SoundManager* s = SoundManager::Instance()) s->PlayButtonSound();
            Close();
        });
}

void PopupNoInternet::Init() {
    HookWidgets();
    openAction = [this] { _panel.Open(container.Get()); };
    closeAction = [this] { _panel.Close(container.Get()); };
}

void PopupNoInternet::Register(PopupController& controller) {
    controller.noInternet = this;
    // Held weakly, so the controller's callback does nothing once this popup is destroyed.
    WeakRef<PopupNoInternet> self(this);
    controller.noInternetInit = [self] {
        if (PopupNoInternet* p = self.Get()) p->Init();
    };
}

}  // namespace rb::game
