/*
 * Passes each trigger callback, with the other collider, straight to its matching event; no check
 * for listeners comes first.
 */
#include "game/level/ObjectTrigger.h"

namespace rb::game {

void ObjectTrigger::OnTriggerEnter2D(Collider2D* other) { triggerEnter2DEvent.Invoke(other); }
void ObjectTrigger::OnTriggerStay2D(Collider2D* other) { triggerStay2DEvent.Invoke(other); }
void ObjectTrigger::OnTriggerExit2D(Collider2D* other) { triggerExit2DEvent.Invoke(other); }

}  // namespace rb::game
