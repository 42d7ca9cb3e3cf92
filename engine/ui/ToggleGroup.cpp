/*
 * Keeps at most one of its toggles on, and at least one unless allowSwitchOff is set. It calls
 * Toggle::Set on the others, which consults the group in turn. Toggles are held by weak
 * references.
 */
#include "engine/ui/ToggleGroup.h"

#include "engine/ui/Toggle.h"

namespace rb {

void ToggleGroup::Start() { EnsureValidState(); }

void ToggleGroup::Add(Toggle* toggle) {
    // SetGroup and OnEnable can both add the same toggle, so a second entry is refused.
    for (auto& t : toggles_)
        if (t.Get() == toggle) return;
    toggles_.emplace_back(toggle);
}

void ToggleGroup::Remove(Toggle* toggle) {
    // Entries whose toggle is gone are dropped along the way.
    std::erase_if(toggles_, [toggle](const WeakRef<Toggle>& t) { return !t || t.Get() == toggle; });
}

bool ToggleGroup::AnyTogglesOn() const {
    for (auto& t : toggles_)
        if (t && t->isOn()) return true;
    return false;
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (auto& t : toggles_)
        if (t && t->isOn()) out.push_back(t.Get());
    return out;
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool notify) {
    auto snapshot = toggles_;  // listeners may join or leave the group
    for (auto& ref : snapshot) {
        Toggle* t = ref.Get();
        if (t && t != toggle && t->isOn()) t->Set(false, notify);
    }
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    bool old = allowSwitchOff;
    // Without this, Toggle::Set would turn the last toggle straight back on.
    allowSwitchOff = true;
    auto snapshot = toggles_;
    for (auto& ref : snapshot)
        if (Toggle* t = ref.Get()) t->Set(false, notify);
    allowSwitchOff = old;
}

// With none on, the first live toggle is switched on; with several, the one earliest in the list
// stays.
void ToggleGroup::EnsureValidState() {
    auto on = ActiveToggles();
    if (on.empty()) {
        if (!allowSwitchOff) {
            for (auto& ref : toggles_)
                if (Toggle* t = ref.Get()) {
                    t->SetIsOn(true);
                    break;
                }
        }
        return;
    }
    if (on.size() > 1) NotifyToggleOn(on.front(), true);
}

}  // namespace rb
