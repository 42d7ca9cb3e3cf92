#include "engine/input/InputBindings.h"
#include "engine/input/Pointer.h"

#include <array>

namespace rb {

std::optional<Action> InputBindings::ForKey(Key key) const {
    for (const auto& b : keys)
        if (b.key == key) return b.action;
    return std::nullopt;
}

std::optional<Action> InputBindings::ForButton(GamepadButton button) const {
    for (const auto& b : buttons)
        if (b.button == button) return b.action;
    return std::nullopt;
}

namespace {
constexpr std::array<std::string_view, kActionCount> kActionNames = {"Left", "Right", "Jump", "Pause", "Back"};
constexpr std::array<std::string_view, 4> kPhaseNames = {"down", "move", "up", "cancel"};
}  // namespace

std::string_view ActionName(Action action) { return kActionNames[static_cast<size_t>(action)]; }

std::optional<Action> ParseAction(std::string_view name) {
    for (size_t i = 0; i < kActionNames.size(); ++i)
        if (kActionNames[i] == name) return static_cast<Action>(i);
    return std::nullopt;
}

std::string_view PointerPhaseName(PointerPhase phase) { return kPhaseNames[static_cast<size_t>(phase)]; }

std::optional<PointerPhase> ParsePointerPhase(std::string_view name) {
    for (size_t i = 0; i < kPhaseNames.size(); ++i)
        if (kPhaseNames[i] == name) return static_cast<PointerPhase>(i);
    return std::nullopt;
}

}  // namespace rb
