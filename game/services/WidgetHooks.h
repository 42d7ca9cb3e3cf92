#pragma once
// Glue for popups and menus wiring widgets that a bare test scene may leave unset: each call
// does nothing when the widget is gone.
#include <functional>

#include "engine/core/Object.h"

namespace rb {
class Button;
class GameObject;
class Toggle;
}  // namespace rb

namespace rb::game {

void HookClick(const WeakRef<Button>& button, std::function<void()> onClick);
void HookToggle(const WeakRef<Toggle>& toggle, std::function<void(bool)> onChanged);
// Shows a stored value without firing the toggle's listeners (which would store it again).
void SetToggleQuietly(const WeakRef<Toggle>& toggle, bool on);
// The button click, when the scene has a sound manager.
void PlayClick();

// Shows or hides a widget's object (or an object) when it is set.
void ShowObject(GameObject* object, bool shown);
inline void ShowIfSet(const WeakRef<GameObject>& object, bool shown) { ShowObject(object.Get(), shown); }
template <class T>
void ShowIfSet(const WeakRef<T>& widget, bool shown) {
    if (T* w = widget.Get()) ShowObject(w->gameObject(), shown);
}

}  // namespace rb::game
