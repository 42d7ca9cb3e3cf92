#pragma once
// Base of the lever and the pressure plate: an on/off flag and two event lists that level data
// wires to doors, lasers and lights. Only solid bodies on `mask` work a switch, so the ball's
// magnet and stomp areas, bullets and passing pick-ups never do.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace rb::game {

class Switch : public Component {
public:
    SceneEvent switchOn;
    SceneEvent switchOff;
    float duration = 0.3f;           // s the moving part takes to go over
    WeakRef<GameObject> switchObj;   // the lever or the plate
    bool isOn = false;               // the scene's value is the starting state
    uint32_t mask = 0;               // layers of the bodies that work the switch

    // target is not used; it is there for callers that pass the body that worked the switch.
    void SwitchOn(GameObject* target = nullptr);
    void SwitchOff(GameObject* target = nullptr);

protected:
    bool Works(const Collider2D* other) const;
};

}  // namespace rb::game
