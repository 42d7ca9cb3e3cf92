#pragma once
// A button: onClick fires when a pointer that went down on it is let go over it, while it is
// interactable. Listeners come from code (AddListener) or from data (wired operations).
#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace rb {

class Button : public Selectable, public IPointerClickHandler {
public:
    SceneEvent onClick;

    void OnPointerClick(const PointerEventData& data) override;
    // Clicks it as a pointer would (gamepad confirm, tests); refused when not interactable.
    bool Press();
};

}  // namespace rb
