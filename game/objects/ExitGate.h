#pragma once
// The level's exit: the first time the ball's collider enters the gate's area, the area goes
// off for good and the ball is drawn into the target point, after which the level is won.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace rb {
class OperationRegistry;
}

namespace rb::game {

class Gate final : public Component {
public:
    WeakRef<GameObject> target;    // only its position is used
    WeakRef<Collider2D> collider;  // unset: the first collider of this object
    uint32_t ballLayer = 0;

    static void DeclareOperations(OperationRegistry& registry);

    void Awake() override;
    void Open(Collider2D* other);
    bool opened() const { return _opened; }

private:
    bool _opened = false;
};

}  // namespace rb::game
