#pragma once
// A laser that hurts the ball while it stands in the beam. The beam is traced every frame, on
// or off (whether it shows while off is up to what hangs under offState); it hurts only while
// on, only up to where the beam stops, and only while the level is being played.
#include <cstdint>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/data/GameEnums.h"
#include "game/objects/BeamTrace.h"

namespace rb {
class LineRenderer;
class OperationRegistry;
}

namespace rb::game {

class SimpleAudio;

class LaserGun final : public Component {
public:
    static constexpr float kDefaultMaxDistance = 100.0f;  // world units
    // The ray that looks for the ball runs this far past the beam's end, so a ball that is
    // itself what stops the beam is still found.
    static constexpr float kReachSlack = 0.01f;  // world units

    WeakRef<LineRenderer> laserLine;
    WeakRef<GameObject> startPoint;  // the beam leaves along its up direction
    uint32_t layerMask = 0;          // what stops the beam
    WeakRef<GameObject> end;         // placed at the beam's end
    float _maxDistance = kDefaultMaxDistance;
    bool isOn = true;
    WeakRef<GameObject> offState;
    WeakRef<GameObject> onState;
    uint32_t damageMask = 0;         // what the beam hurts
    DamageType damageType = DamageType::Fire;
    int damage = 1;
    bool lostLifeWhenDie = true;
    WeakRef<SimpleAudio> simpleAudio;  // buzzes as the laser is switched on or off

    static void DeclareOperations(OperationRegistry& registry);

    void Start() override;
    void Update() override;
    void TurnOn();
    void TurnOff();

    const std::optional<BeamTrace>& lastBeam() const { return _beam; }

private:
    void ShowState();
    void HurtWithin(const BeamTrace& beam) const;

    std::optional<BeamTrace> _beam;
};

}  // namespace rb::game
