#pragma once
// Keeps an object (a shadow, a name tag, an effect) at a fixed offset from another without
// taking on its rotation: a rolling ball must not spin what follows it.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace rb::game {

class FollowCharacter final : public Component {
public:
    WeakRef<GameObject> followTransform;
    Vector2 offset;  // units

    // After the followed object has moved this frame.
    void LateUpdate() override;
};

}  // namespace rb::game
