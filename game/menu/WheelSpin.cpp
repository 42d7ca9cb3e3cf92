#include "game/menu/WheelSpin.h"

#include <cmath>

namespace rb::game::wheel {

float SlotAngle(int index) { return kSlotDegrees * static_cast<float>(index) + kFirstSlotDegrees; }

float LandingAngle(float currentDegrees, int index) {
    // The resting angles that put the slot at the top differ by whole turns; take the first one
    // at or below the current angle, then the full turns beyond it.
    const float rest = kTopDegrees - SlotAngle(index);
    float back = std::fmod(currentDegrees - rest, 360.0f);
    if (back < 0) back += 360.0f;
    return currentDegrees - back - 360.0f * static_cast<float>(kFullTurns);
}

}  // namespace rb::game::wheel
