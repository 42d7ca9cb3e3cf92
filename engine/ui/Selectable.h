#pragma once
// Base of the widgets a pointer works (buttons, toggles): whether they answer at all, and the
// colour tint of their target graphic for the normal, pressed and disabled looks.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerHandlers.h"

namespace rb {

class Graphic;

enum class SelectableTransition { None, ColorTint };

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
public:
    bool interactable = true;
    SelectableTransition transition = SelectableTransition::ColorTint;
    WeakRef<Graphic> targetGraphic;  // the graphic on the same object when left empty
    Color normalColor = Color::white();
    Color pressedColor = Color::FromRGBA8(200, 200, 200);
    Color disabledColor = Color::FromRGBA8(200, 200, 200, 128);

    void Awake() override;
    void OnDisable() override;
    void LateUpdate() override;

    // Own flag, the canvas groups above, and being active and enabled.
    bool IsInteractable() const;
    bool isPressed() const { return pointerDown_ && pointerInside_ && IsInteractable(); }

    void OnPointerDown(const PointerEventData& data) override;
    void OnPointerUp(const PointerEventData& data) override;
    void OnPointerEnter(const PointerEventData& data) override;
    void OnPointerExit(const PointerEventData& data) override;

protected:
    void RefreshTint();

private:
    bool pointerDown_ = false;
    bool pointerInside_ = false;
};

}  // namespace rb
