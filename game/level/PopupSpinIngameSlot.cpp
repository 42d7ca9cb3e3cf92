/*
 * Keeps a slot's payout and shows it as text, so 3 reads "x3".
 */
#include "game/level/PopupSpinIngameSlot.h"

#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"

namespace rb::game {

void PopupSpinIngameSlot::Init(int32_t value) {
    _bonusValue = value;
    if (Text* t = valueText.Get()) t->SetText("x" + std::to_string(value));
}

// Empty when the slot has no icon.
std::string PopupSpinIngameSlot::ItemSprite() const {
    UiImage* i = icon.Get();
    return i ? i->spriteName : std::string{};
}

}  // namespace rb::game
