#include "game/menu/PopupQuit.h"

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "game/services/SoundManager.h"

namespace rb::game {

namespace {
void Click() {
    if (SoundManager* s = SoundManager::Instance()) s->PlayButtonSound();
}
}  // namespace

void PopupQuit::OnEnable() {
    // The hub activates the popup before each showing; the buttons are hooked once.
    if (_isInit) return;
    _isInit = true;
    if (quitButton) quitButton->onClick.AddListener([this] { Quit(); });
    if (stayButton)
        stayButton->onClick.AddListener([this] {
            Click();
            Close();
        });
    openAction += [this] { _panel.Open(container.Get()); };
    closeAction += [this] { _panel.Close(container.Get()); };
}

void PopupQuit::Quit() {
    Click();
    // The save is written at every change, so there is nothing left to keep.
    if (Scene* s = scene()) s->engine().Quit();
}

}  // namespace rb::game
