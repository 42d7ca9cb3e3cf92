#pragma once
// Relay: raises an event with the contact whenever a body starts, keeps or stops touching this
// object, so a level can wire solid contacts to any operation ("spring.OnObjectCollision").
#include "engine/core/Component.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/ContactEvent.h"

namespace rb::game {

class ObjectCollision final : public Component {
public:
    CollisionEvent2D collisionEnter2DEvent;
    CollisionEvent2D collisionStay2DEvent;
    CollisionEvent2D collisionExit2DEvent;

    void OnCollisionEnter2D(const Collision2D& collision) override;
    void OnCollisionStay2D(const Collision2D& collision) override;
    void OnCollisionExit2D(const Collision2D& collision) override;
};

}  // namespace rb::game
