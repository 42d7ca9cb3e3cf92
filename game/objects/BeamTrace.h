#pragma once
// The line that the beam devices (laser, light ray, freezing light) share: from their start
// point along its up direction until something on the mask stops it or the length runs out,
// drawn by a line renderer and marked by an end object.
#include <cstdint>
#include <optional>

#include "engine/core/Math.h"
#include "engine/physics/RaycastHit2D.h"

namespace rb {
class GameObject;
class LineRenderer;
}

namespace rb::game {

struct BeamTrace {
    static constexpr float kEndDepth = 100.0f;  // z of the beam's end point

    Vector3 start;
    Vector3 end;
    Vector2 direction;
    std::optional<RaycastHit2D> hit;

    float Length() const { return (Vector2{end.x, end.y} - Vector2{start.x, start.y}).Magnitude(); }
};

// Casts the beam and shows it: sets the line's two points and moves the end marker. Either
// may be missing. An empty result without a start point.
std::optional<BeamTrace> TraceBeam(const GameObject* startPoint, uint32_t layerMask, float maxDistance,
                                   LineRenderer* line, GameObject* endMarker);

}  // namespace rb::game
