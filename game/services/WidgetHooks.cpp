/*
 * Resolves a widget reference at the moment of the call and acts only if the widget exists.
 */
#include "game/services/WidgetHooks.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "game/services/SoundManager.h"

namespace rb::game {

// When the button is gone, onClick is simply dropped; a widget assigned later is not hooked. No
// handle is returned, so whatever onClick captures must stay valid while the button can be
// clicked.
void HookClick(const WeakRef<Button>& button, std::function<void()> onClick) {
    if (Button* b = button.Get()) b->onClick.AddListener(std::move(onClick));
}

void HookToggle(const WeakRef<Toggle>& toggle, std::function<void(bool)> onChanged) {
    if (Toggle* t = toggle.Get()) t->onValueChanged.Add(std::move(onChanged));
}

void SetToggleQuietly(const WeakRef<Toggle>& toggle, bool on) {
    if (Toggle* t = toggle.Get()) t->SetIsOnWithoutNotify(on);
}

void ShowObject(GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

void PlayClick() {
    if (SoundManager* s = SoundManager::Instance()) s->PlayButtonSound();
}

}  // namespace rb::game
