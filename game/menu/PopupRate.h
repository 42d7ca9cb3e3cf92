#pragma once
// Asks for a store rating after some won levels; rating goes through RatingHelper.
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "game/services/BasePopup.h"

namespace rb {
class Button;
class GameObject;
}  // namespace rb

namespace rb::game {

class PopupRate : public BasePopup {
public:
    WeakRef<Button> rateButton;
    WeakRef<GameObject> container;
    WeakRef<Button> closeButton;

    void OnEnable() override;
    void Rate();

private:
    void ScaleContainer(float to, bool opening);

    bool _isInit = false;
    Tween _containerTween;
};

}  // namespace rb::game
