/*
 * Rewrites position and rotation each frame from the followed object, taking its z unchanged; when
 * that object is gone, this one stays where it was.
 */
#include "game/level/FollowCharacter.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace rb::game {

void FollowCharacter::LateUpdate() {
    GameObject* followed = followTransform.Get();
    if (!followed) return;
    transform().SetPosition(followed->transform().Position() + Vector3{offset.x, offset.y, 0});
    transform().SetEulerAngles({0, 0, 0});
}

}  // namespace rb::game
