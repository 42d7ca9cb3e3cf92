#pragma once
// Shows the interface below it (the touch buttons) only to a player who touches the screen: it
// hides while a gamepad or the keyboard steers, and shows again at the next touch, which also
// presses what it lands on. Before the first touch it shows only where `shownBeforeTouch` says
// (a phone), so a desktop without a touch screen starts without them. It fades through its own
// canvas group, so a finger still on a button keeps its press and its release still arrives.
#include "engine/core/Component.h"
#include "engine/core/Engine.h"

namespace rb {

class CanvasGroup;

class HideWhileGamepadInUse : public Component {
public:
    bool shownBeforeTouch = true;

    void Awake() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;
    bool hidden() const { return hidden_; }

private:
    // Before the interface routes this frame's pointers, so the touch that shows the buttons
    // reaches them.
    void Refresh();
    void Apply(bool hide);
    CanvasGroup* group_ = nullptr;
    bool hidden_ = false;
    bool touched_ = true;
    bool started_ = false;
    Engine::HookId hook_{};
};

}  // namespace rb
