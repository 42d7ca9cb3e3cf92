#pragma once
// Makes its toggles exclusive: at most one is on; with allowSwitchOff false, exactly one once
// the group has started (the first to join is turned on when none is).
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace rb {

class Toggle;

class ToggleGroup : public Component {
public:
    bool allowSwitchOff = false;

    void Start() override;

    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;  // the ones that are on
    const std::vector<WeakRef<Toggle>>& toggles() const { return toggles_; }
    void SetAllTogglesOff(bool notify = true);
    // Repairs the one-on rule: none on (when switching off is not allowed) turns the first on;
    // several on keeps the first.
    void EnsureValidState();

private:
    friend class Toggle;
    void Add(Toggle* toggle);
    void Remove(Toggle* toggle);
    void NotifyToggleOn(Toggle* toggle, bool notify);

    std::vector<WeakRef<Toggle>> toggles_;
};

}  // namespace rb
