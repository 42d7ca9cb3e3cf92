#pragma once
// Glue for popups and menus wiring widgets that a bare test scene may leave unset: each call
// does nothing when the widget is gone.
#include <functional>

#include "engine/core/Object.h"

namespace rb {
class Button;
class Toggle;
}  // namespace rb

namespace rb::game {

void HookClick(const WeakRef<Button>& button, std::function<void()> onClick);
void HookToggle(const WeakRef<Toggle>& toggle, std::function<void(bool)> onChanged);
// Shows a stored value without firing the toggle's listeners (which would store it again).
void SetToggleQuietly(const WeakRef<Toggle>& toggle, bool on);
// The button click, when the scene has a sound manager.
void PlayClick();

}  // namespace rb::game
