#pragma once
// What gameplay reads: the current frame's input, from the newest InputSystem. With none alive
// everything reads as idle.
#include <vector>

#include "engine/input/Action.h"
#include "engine/input/Pointer.h"

namespace rb {

class Input {
public:
    static ButtonState GetAction(Action action);
    static bool BackPressed() { return GetAction(Action::Back).pressed; }
    static bool BackReleased() { return GetAction(Action::Back).released; }
    static const std::vector<PointerEvent>& PointerEvents();
    static std::vector<PointerState> Pointers();
    // Touch buttons hide while this holds.
    static bool AnyGamepadInUse();
    static bool FocusLostThisFrame();
};

}  // namespace rb
