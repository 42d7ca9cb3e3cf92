/*
 * Holds an on/off state, mirrors it in the check mark's cross-fade alpha and keeps its group
 * informed. Clicks and setters all go through Set; the toggle is in the group's list only while
 * enabled.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/ToggleGroup.h"

namespace rb {

void Toggle::SetGroup(ToggleGroup* group) {
    if (ToggleGroup* old = group_.Get()) old->Remove(this);
    group_ = group;
    if (group && isActiveAndEnabled()) {
        group->Add(this);
        if (isOn_) group->NotifyToggleOn(this, true);
    }
}

void Toggle::Set(bool value, bool notify) {
    bool before = isOn_;
    // Stored before the group is asked: AnyTogglesOn then counts only the others when this one
    // goes off, and when it goes on, the others may switch off because one is already on.
    isOn_ = value;
    ToggleGroup* g = group_.Get();
    if (g && g->isActiveAndEnabled() && isActiveAndEnabled()) {
        // The last toggle on in a group that forbids switching off stays on.
        if (isOn_ || (!g->AnyTogglesOn() && !g->allowSwitchOff)) {
            isOn_ = true;
            g->NotifyToggleOn(this, notify);
        }
    }
    RefreshGraphic();
    // A toggle forced back on equals its earlier state, so no event fires.
    if (before != isOn_ && notify) onValueChanged.Invoke(isOn_);
}

void Toggle::RefreshGraphic() {
    if (Graphic* g = graphic.Get()) g->crossFadeAlpha = isOn_ ? 1.0f : 0.0f;
}

void Toggle::OnPointerClick(const PointerEventData&) {
    if (IsInteractable()) SetIsOn(!isOn_);
}

void Toggle::OnEnable() {
    if (ToggleGroup* g = group_.Get()) {
        g->Add(this);
        if (isOn_) g->NotifyToggleOn(this, true);
    }
    RefreshGraphic();
}

void Toggle::OnDisable() {
    Selectable::OnDisable();
    if (ToggleGroup* g = group_.Get()) g->Remove(this);
}

void Toggle::OnDestroy() {
    if (ToggleGroup* g = group_.Get()) g->Remove(this);
}

}  // namespace rb
