#pragma once
// Switches an object off (it is not destroyed, so a pool can reuse it) once no camera sees its
// renderer any more. An object is only switched off after it has been seen: one made off screen,
// or checked before the first frame was drawn, would otherwise vanish before it ever showed.
#include "engine/core/Component.h"

namespace rb::game {

class DestroyWhenInvisible final : public Component {
public:
    void Awake() override;
    void OnEnable() override { _seen = false; }
    void Update() override;

private:
    bool _seen = false;
};

}  // namespace rb::game
