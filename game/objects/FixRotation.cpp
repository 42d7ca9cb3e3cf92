/*
 * Overwrites the world rotation on each LateUpdate, so inherited turns never build up.
 */
#include "game/objects/FixRotation.h"

#include "engine/core/GameObject.h"

namespace rb::game {

void FixRotation::LateUpdate() { transform().SetEulerAngles(fixedLocalEulerAngles); }

}  // namespace rb::game
