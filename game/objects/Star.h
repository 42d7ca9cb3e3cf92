#pragma once
// A star in the level: collected by a trigger entry or a solid touch of the player (never by a
// collider on the excluded layer), once; the level controller counts it.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace rb {
class OperationRegistry;
}

namespace rb::game {

class Star final : public Component {
public:
    static constexpr int kExcludedLayer = 9;
    static constexpr const char* kPlayerTag = "Player";

    WeakRef<GameObject> icon;
    WeakRef<GameObject> effect;
    WeakRef<Collider2D> collider;  // unset: the first collider of this object

    static void DeclareOperations(OperationRegistry& registry);

    void Awake() override;
    void TriggerEnter(Collider2D* other);
    void OnCollide(const Collision2D& contact);
    bool collected() const { return _collected; }

private:
    void Collect();

    bool _collected = false;
};

}  // namespace rb::game
