#pragma once
// The game's input actions. Every device maps onto these, so gameplay reads one thing whatever
// the player holds.
#include <optional>
#include <string_view>

namespace rb {

enum class Action { Left, Right, Jump, Pause, Back };
inline constexpr int kActionCount = 5;

// Names used in replay files ("Left", "Jump", ...).
std::string_view ActionName(Action action);
std::optional<Action> ParseAction(std::string_view name);

// One action's state for the current frame. A press and release inside one frame shows as
// pressed and released with held false, so a quick tap is never lost.
struct ButtonState {
    bool held = false;
    bool pressed = false;   // went down during this frame
    bool released = false;  // went up during this frame
    constexpr bool operator==(const ButtonState&) const = default;
};

}  // namespace rb
