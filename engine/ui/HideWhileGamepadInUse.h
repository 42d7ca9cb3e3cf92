#pragma once
// Hides the interface below it (the touch buttons) while a gamepad is in use, and shows it
// again once the player touches the screen. It fades through its own canvas group, so a finger
// still on a button keeps its press and its release still arrives.
#include "engine/core/Component.h"

namespace rb {

class CanvasGroup;

class HideWhileGamepadInUse : public Component {
public:
    void Awake() override;
    void Update() override;
    void OnDisable() override;
    bool hidden() const { return hidden_; }

private:
    void Apply(bool hide);
    CanvasGroup* group_ = nullptr;
    bool hidden_ = false;
};

}  // namespace rb
