#pragma once
// Press feedback for a button: it shrinks a little while held or hovered. Turns the button's
// own tint off, so the scale is the only feedback.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerHandlers.h"

namespace rb {
class Button;
}

namespace rb::game {

class ButtonEffect : public Component,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerEnterHandler,
                     public IPointerExitHandler {
public:
    static constexpr float kPressedScale = 0.95f;
    static constexpr float kDuration = 0.1f;  // s, unscaled

    void Awake() override;
    void OnPointerDown(const PointerEventData& data) override;
    void OnPointerUp(const PointerEventData& data) override;
    void OnPointerEnter(const PointerEventData& data) override;
    void OnPointerExit(const PointerEventData& data) override;

    bool isEnter() const { return _isEnter; }

private:
    bool Interactable() const;
    void ScaleTo(float scale);

    WeakRef<Button> _button;
    bool _isEnter = false;
};

}  // namespace rb::game
