/*
 * Pointer clicks and direct calls share Press, which refuses while not interactable.
 */
#include "engine/ui/Button.h"

namespace rb {

void Button::OnPointerClick(const PointerEventData&) { Press(); }

bool Button::Press() {
    if (!IsInteractable()) return false;
    onClick.Invoke();
    return true;
}

}  // namespace rb
