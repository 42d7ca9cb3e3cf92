#pragma once
// An on/off widget. A click flips it; in a group, turning one on turns the others off, and the
// group may forbid turning the last one off. onValueChanged fires with the new value whenever
// it changes (the toggles turned off by the group fire first, then the one turned on).
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/Selectable.h"

namespace rb {

class Graphic;
class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
public:
    EventList<bool> onValueChanged;
    WeakRef<Graphic> graphic;  // the check mark: shown while on

    bool isOn() const { return isOn_; }
    void SetIsOn(bool value) { Set(value, true); }
    void SetIsOnWithoutNotify(bool value) { Set(value, false); }

    ToggleGroup* group() const { return group_.Get(); }
    // Joins (or with null leaves) a group. Joining while on turns the group's others off.
    void SetGroup(ToggleGroup* group);

    void OnPointerClick(const PointerEventData& data) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class ToggleGroup;
    void Set(bool value, bool notify);
    void RefreshGraphic();

    bool isOn_ = false;
    WeakRef<ToggleGroup> group_;
};

}  // namespace rb
