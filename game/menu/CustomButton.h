#pragma once
// A pointer-driven button made from any graphic: it clicks on the press (not on release), and
// shrinks its target while pressed or hovered. Does nothing while not interactive.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerHandlers.h"

namespace rb {
class GameObject;
}

namespace rb::game {

class CustomButton : public Component,
                     public IPointerDownHandler,
                     public IPointerEnterHandler,
                     public IPointerExitHandler {
public:
    static constexpr float kPressedScale = 0.95f;
    static constexpr float kDuration = 0.1f;  // s, unscaled

    bool interactive = true;
    WeakRef<GameObject> targetGraphic;  // the object that is scaled
    SceneEvent onClick;
    SceneEvent onEnter;
    SceneEvent onExit;

    void OnPointerDown(const PointerEventData& data) override;
    void OnPointerEnter(const PointerEventData& data) override;
    void OnPointerExit(const PointerEventData& data) override;

    bool isEnter() const { return _isEnter; }

private:
    void ScaleTo(float scale);

    bool _isEnter = false;
};

}  // namespace rb::game
