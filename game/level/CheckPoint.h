#pragma once
// A revive point: the first time the player's ball enters its trigger area it becomes the level
// controller's checkpoint, raises its flag (or plays its flag animation) and switches its area
// off for good.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace rb {
class OperationRegistry;
class SkeletonAnimation;
}  // namespace rb

namespace rb::game {

class CheckPoint final : public Component {
public:
    static constexpr const char* kPlayerTag = "Player";

    bool playSound = true;
    WeakRef<GameObject> reviveEffect;
    WeakRef<SkeletonAnimation> animation;
    WeakRef<Collider2D> collider;  // unset: the first collider of this object
    WeakRef<GameObject> flagOff;   // shown until reached (optional)
    WeakRef<GameObject> flagOn;    // shown once reached (optional)
    std::string check;             // played once when reached
    std::string on;                // looped afterwards

    static void DeclareOperations(OperationRegistry& registry);

    void Awake() override;
    void OnTriggerEnter2D(Collider2D* other) override;
    // The same as an entry into the area, for relays wired in level data.
    void TriggerEnter(Collider2D* other);
    void ShowEffect();
    bool reached() const { return _reached; }

private:
    bool _reached = false;
};

}  // namespace rb::game
