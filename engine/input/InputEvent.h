#pragma once
// What the input state is built from, after devices are merged: an action going down or up,
// a pointer event, focus loss, or the gamepad-in-use flag changing. Replays store these.
#include <cstdint>

#include "engine/input/Action.h"
#include "engine/input/Pointer.h"

namespace rb {

struct InputEvent {
    enum class Type { ActionDown, ActionUp, Pointer, FocusLost, GamepadInUse };
    Type type = Type::ActionDown;
    Action action = Action::Left;  // ActionDown, ActionUp
    PointerEvent pointer;          // Pointer
    bool flag = false;             // GamepadInUse

    static InputEvent Down(Action a) { return {Type::ActionDown, a, {}, false}; }
    static InputEvent Up(Action a) { return {Type::ActionUp, a, {}, false}; }
    static InputEvent Point(const PointerEvent& p) { return {Type::Pointer, Action::Left, p, false}; }
    static InputEvent Focus() { return {Type::FocusLost, Action::Left, {}, false}; }
    static InputEvent Gamepad(bool inUse) { return {Type::GamepadInUse, Action::Left, {}, inUse}; }
    bool operator==(const InputEvent&) const = default;
};

struct StampedInputEvent {
    uint64_t frame = 0;  // engine frame count of the frame that first sees the event
    InputEvent event;
    bool operator==(const StampedInputEvent&) const = default;
};

}  // namespace rb
