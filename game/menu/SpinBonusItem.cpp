/*
 * Shows a multiplier as a badge picture, or as text when no badge exists for it, and keeps the
 * value for the payout.
 */
#include "game/menu/SpinBonusItem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"

namespace rb::game {

void SpinBonusItem::Init(int32_t value) {
    _bonusValue = value;
    UiImage* picture = img.Get();
    // Value 2 maps to slot 0 and 5 to slot 3. A smaller value wraps to a huge index, which the
    // range test below rejects before it is used.
    const size_t slot = static_cast<size_t>(value - 2);
    const bool hasPicture = value >= 2 && value <= 5 && slot < sprites.size() && !sprites[slot].empty();
    if (picture) {
        if (hasPicture) picture->spriteName = sprites[slot];
        // Its own size, but never larger than the slot holds.
        if (picture->SetNativeSize())
            if (auto* rect = picture->gameObject()->GetComponent<RectTransform>()) {
                const Vector2 size = rect->Size();
                // A 144 by 96 badge gets scale 0.5 and becomes 72 by 48; smaller ones keep their
                // size.
                const float scale = std::min(1.0f, kMaxPictureSide / std::max(size.x, size.y));
                rect->SetSize({size.x * scale, size.y * scale});
            }
    }
    if (Text* t = valueText.Get()) {
        t->SetText("x" + std::to_string(value));
        t->gameObject()->SetActive(!hasPicture);  // the badge says it already
    }
}

std::string SpinBonusItem::ItemSprite() const {
    UiImage* i = img.Get();
    return i ? i->spriteName : std::string{};
}

}  // namespace rb::game
