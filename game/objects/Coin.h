#pragma once
// A coin in the level: collected when a collider on one of its mask's layers enters its area,
// at once or, while the level's magnet is on, after a half-second flight that homes in on the
// collector. It keeps no tally: the level controller counts it.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace rb {
class OperationRegistry;
}

namespace rb::game {

class Coin final : public Component {
public:
    static constexpr float kFlightSeconds = 0.5f;
    static constexpr int kValueWithoutGameData = 100;

    WeakRef<GameObject> icon;
    WeakRef<GameObject> effect;
    WeakRef<Collider2D> collider;  // unset: the first collider of this object
    uint32_t mask = 0;

    static void DeclareOperations(OperationRegistry& registry);

    void Awake() override;
    void Update() override;
    void TriggerEnter(Collider2D* other);
    void SetCanCollect(bool active);
    bool collected() const { return _collected; }
    bool flying() const { return _flying; }

private:
    void Collect();

    bool _taken = false;      // entered once; a second entry in the same step is ignored
    bool _flying = false;
    bool _collected = false;
    float _flightLeftSeconds = 0;
    WeakRef<GameObject> _collector;
};

}  // namespace rb::game
