#pragma once
// A freezing light: while on, its beam keeps the ice it falls on frozen. Switched by level data
// (a lever, a plate); while off the beam is not traced and the ice melts.
#include <cstdint>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/objects/BeamTrace.h"

namespace rb {
class LineRenderer;
class OperationRegistry;
}

namespace rb::game {

class LightFreezeWater final : public Component {
public:
    static constexpr float kDefaultMaxDistance = 100.0f;  // world units

    WeakRef<LineRenderer> laserLine;
    WeakRef<GameObject> startPoint;
    uint32_t layerMask = 0;  // what stops the beam; the ice's layer among them
    WeakRef<GameObject> endPoint;
    float maxDistance = kDefaultMaxDistance;
    bool isOn = false;
    WeakRef<GameObject> offState;
    WeakRef<GameObject> onState;

    static void DeclareOperations(OperationRegistry& registry);

    void Update() override;
    void TurnOn() { isOn = true; }
    void TurnOff() { isOn = false; }

    const std::optional<BeamTrace>& lastBeam() const { return _beam; }

private:
    std::optional<BeamTrace> _beam;
};

}  // namespace rb::game
