#include "engine/ui/HideWhileGamepadInUse.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/CanvasGroup.h"

namespace rb {

void HideWhileGamepadInUse::Awake() {
    // A group of its own: the player's fade setting may sit on another group above.
    group_ = gameObject()->AddComponent<CanvasGroup>();
}

void HideWhileGamepadInUse::Update() { Apply(Input::AnyGamepadInUse()); }

void HideWhileGamepadInUse::OnDisable() { Apply(false); }

void HideWhileGamepadInUse::Apply(bool hide) {
    hidden_ = hide;
    if (!group_) return;
    group_->alpha = hide ? 0.0f : 1.0f;
    group_->interactable = !hide;
    group_->blocksRaycasts = !hide;
}

}  // namespace rb
