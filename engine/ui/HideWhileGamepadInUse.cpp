/*
 * Switches a canvas group on or off according to the player's latest kind of input. A hook added
 * in Awake runs Refresh before each frame, but it has no effect until Start has read
 * shownBeforeTouch. When neither touch nor steering is seen, the last state stays.
 */
#include "engine/ui/HideWhileGamepadInUse.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/ui/CanvasGroup.h"

namespace rb {

namespace {
constexpr int kHookOrder = -950;  // after the input's frame (-1000), before the interface's (-900)
}  // namespace

void HideWhileGamepadInUse::Awake() {
    // A group of its own: the player's fade setting may sit on another group above.
    group_ = gameObject()->AddComponent<CanvasGroup>();
    hook_ = scene()->engine().AddHook(FramePhase::BeforeFrame, [this] { Refresh(); }, kHookOrder);
}

void HideWhileGamepadInUse::Start() {
    started_ = true;
    touched_ = shownBeforeTouch;
    Apply(!touched_);
}

// The hook's lambda holds this object's pointer, so it must not outlive the component.
void HideWhileGamepadInUse::OnDestroy() { scene()->engine().RemoveHook(hook_); }

// Refresh does nothing while disabled, so the group is shown here rather than left hidden.
void HideWhileGamepadInUse::OnDisable() { Apply(false); }

void HideWhileGamepadInUse::Refresh() {
    if (!started_ || !isActiveAndEnabled()) return;
    bool touch = false;
    for (const PointerEvent& e : Input::PointerEvents())
        if (e.isTouch && e.phase == PointerPhase::Down) touch = true;
    bool steered = Input::AnyGamepadInUse();
    for (Action a : {Action::Left, Action::Right, Action::Jump}) steered = steered || Input::GetAction(a).pressed;
    // A touch wins over steering in the same frame.
    if (touch) touched_ = true;
    else if (steered) touched_ = false;
    Apply(!touched_);
}

void HideWhileGamepadInUse::Apply(bool hide) {
    hidden_ = hide;
    if (!group_) return;
    group_->alpha = hide ? 0.0f : 1.0f;
    group_->interactable = !hide;
    group_->blocksRaycasts = !hide;
}

}  // namespace rb
