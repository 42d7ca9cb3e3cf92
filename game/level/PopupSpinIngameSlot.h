#pragma once
// One slot of the in-level bonus wheel: the coin multiplier it pays and its picture.
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace rb {
class Text;
class UiImage;
}  // namespace rb

namespace rb::game {

class PopupSpinIngameSlot final : public Component {
public:
    WeakRef<Text> valueText;
    WeakRef<UiImage> icon;

    void Init(int32_t value);
    int32_t bonusValue() const { return _bonusValue; }
    // The slot's picture (a sprite region name), handed on with its payout.
    std::string ItemSprite() const;

private:
    int32_t _bonusValue = 1;
};

}  // namespace rb::game
