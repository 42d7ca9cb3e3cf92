#pragma once
// Relay: raises an event with the other collider whenever a collider enters, stays in or
// leaves this object's trigger area, so a level can wire trigger areas to any operation
// ("coin.TriggerEnter", "gate.Open", "door.Active").
#include "engine/core/Component.h"
#include "engine/physics/ContactEvent.h"

namespace rb::game {

class ObjectTrigger final : public Component {
public:
    TriggerEvent2D triggerEnter2DEvent;
    TriggerEvent2D triggerStay2DEvent;
    TriggerEvent2D triggerExit2DEvent;

    void OnTriggerEnter2D(Collider2D* other) override;
    void OnTriggerStay2D(Collider2D* other) override;
    void OnTriggerExit2D(Collider2D* other) override;
};

}  // namespace rb::game
