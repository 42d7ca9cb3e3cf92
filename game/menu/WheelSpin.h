#pragma once
// The wheel's geometry, shared by the menu's lucky wheel and the level's bonus wheel: eight
// slots 45 degrees apart, slot 0 at 67.5 degrees, the pointer at the top (90 degrees).
namespace rb::game::wheel {

inline constexpr float kSlotDegrees = 45.0f;
inline constexpr float kFirstSlotDegrees = 67.5f;
inline constexpr float kTopDegrees = 90.0f;
inline constexpr int kFullTurns = 10;

// The slot's local angle on the wheel.
float SlotAngle(int index);
// Where a wheel standing at `currentDegrees` comes to rest with slot `index` under the pointer,
// after at least kFullTurns whole turns backwards (clockwise), wherever it starts.
float LandingAngle(float currentDegrees, int index);

}  // namespace rb::game::wheel
