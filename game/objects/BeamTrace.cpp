/*
 * Casts a ray from an object along its up direction, then places the line's two points and the end
 * marker where it ended.
 */
#include "game/objects/BeamTrace.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/LineRenderer.h"

namespace rb::game {

std::optional<BeamTrace> TraceBeam(const GameObject* startPoint, uint32_t layerMask, float maxDistance,
                                   LineRenderer* line, GameObject* endMarker) {
    if (!startPoint) return std::nullopt;
    BeamTrace beam;
    beam.start = startPoint->transform().Position();
    beam.direction = startPoint->transform().Up();
    const Vector2 origin{beam.start.x, beam.start.y};
    beam.hit = Physics2D::Raycast(origin, beam.direction, maxDistance, layerMask);
    // Without a hit the beam runs its full length: from (0, 0) straight up with maxDistance 5 it
    // ends at (0, 5).
    const Vector2 end = beam.hit ? beam.hit->point : origin + beam.direction * maxDistance;
    beam.end = {end.x, end.y, BeamTrace::kEndDepth};
    if (line) {
        line->SetPositionCount(2);
        line->SetPosition(0, beam.start);
        line->SetPosition(1, beam.end);
    }
    if (endMarker) endMarker->transform().SetPosition(beam.end);
    return beam;
}

}  // namespace rb::game
