#pragma once
// A tab of the shop: its face rises when chosen and sinks when left, and its on and off
// pictures change with it (at once when rising, once down when sinking).
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "game/menu/ToggleHelper.h"

namespace rb {
class GameObject;
class Toggle;
}  // namespace rb

namespace rb::game {

class ShopMenuToggle final : public ToggleHelper {
public:
    WeakRef<Toggle> tab;  // the toggle it follows, set before the object wakes
    WeakRef<GameObject> target;
    float yOn = 0;   // local height while on
    float yOff = 0;  // local height while off
    float duration = 0.2f;  // s, real time

protected:
    void Init() override;

private:
    void OnTab(bool on);

    Tween _move;
};

}  // namespace rb::game
