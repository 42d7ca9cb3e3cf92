/*
 * Records the switch state before firing the matching event list, so a listener that reads the
 * flag sees the new value.
 */
#include "game/objects/Switch.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "game/services/Extended.h"

namespace rb::game {

void Switch::SwitchOn(GameObject*) {
    isOn = true;
    switchOn.Invoke();
}

void Switch::SwitchOff(GameObject*) {
    isOn = false;
    switchOff.Invoke();
}

bool Switch::Works(const Collider2D* other) const {
    return other && !other->isTrigger() && Extended::IsInLayerMask(other->gameObject(), mask);
}

}  // namespace rb::game
