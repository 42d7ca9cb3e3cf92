#pragma once
// How a popup comes onto the screen and leaves it again.
#include <cstdint>

namespace rb::game {

enum class PopupDisplayType : uint8_t {
    None = 0,         // appears and vanishes at once
    Zoom = 1,         // scale 0 -> 1, back to 0
    LeftToRight = 2,  // slides in from the left, back out to the left
    RightToLeft = 3,  // from the right, back to the right
    UptoBottom = 4,   // down from above, back up
    BottomToUp = 5,   // up from below, back down
    FadeIn = 6,       // alpha 0 -> 1, back to 0
    Random = 7,       // one of Zoom..FadeIn, drawn at the first opening and kept
};

}  // namespace rb::game
