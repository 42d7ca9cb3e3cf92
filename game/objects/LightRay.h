#pragma once
// A decorative beam of light: always on, traced every frame to the first thing that stops it.
#include <cstdint>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/objects/BeamTrace.h"

namespace rb {
class LineRenderer;
}

namespace rb::game {

class LightRay final : public Component {
public:
    static constexpr float kDefaultMaxDistance = 1000.0f;  // world units

    WeakRef<LineRenderer> laserLine;
    WeakRef<GameObject> startPoint;
    uint32_t layerMask = 0;
    WeakRef<GameObject> end;
    float _maxDistance = kDefaultMaxDistance;

    void Update() override { _beam = TraceBeam(startPoint.Get(), layerMask, _maxDistance, laserLine.Get(), end.Get()); }

    const std::optional<BeamTrace>& lastBeam() const { return _beam; }

private:
    std::optional<BeamTrace> _beam;
};

}  // namespace rb::game
