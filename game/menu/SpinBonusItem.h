#pragma once
// One slot of the in-level bonus wheel: the coin multiplier it pays and its picture, one of
// four multiplier badges (x2 to x5).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace rb {
class Text;
class UiImage;
}  // namespace rb

namespace rb::game {

class SpinBonusItem final : public Component {
public:
    static constexpr float kMaxPictureSide = 72.0f;  // canvas units: a badge fits its slot

    std::vector<std::string> sprites;  // the pictures for the values 2, 3, 4 and 5
    WeakRef<UiImage> img;              // the picture shown
    WeakRef<Text> valueText;           // "x7" for a value without a picture of its own

    void Init(int32_t value);
    int32_t bonusValue() const { return _bonusValue; }
    // The picture shown (a sprite region name), handed on with its payout.
    std::string ItemSprite() const;

private:
    int32_t _bonusValue = 1;
};

}  // namespace rb::game
