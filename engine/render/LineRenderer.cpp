/*
 * Turns a list of points into coloured triangles for the draw list. WorldPoint brings points into
 * world space for both WorldBounds and Draw, so culling and drawing agree on positions. Fewer than
 * two points give no bounds and draw nothing.
 */
#include "engine/render/LineRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/DrawList.h"
#include "engine/render/Texture.h"

namespace rb {

void LineRenderer::SetPosition(int index, Vector3 p) {
    if (index >= 0 && index < positionCount()) positions[static_cast<size_t>(index)] = p;
}

Vector3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount()) return {};
    return positions[static_cast<size_t>(index)];
}

// Does no range check, unlike GetPosition; callers must pass an index below positionCount().
Vector2 LineRenderer::WorldPoint(int index) const {
    Vector2 p = positions[static_cast<size_t>(index)];
    return useWorldSpace ? p : transform().TransformPoint(p);
}

std::optional<Rect> LineRenderer::WorldBounds() const {
    if (positions.size() < 2) return std::nullopt;
    Vector2 first = WorldPoint(0);
    float minX = first.x, maxX = first.x, minY = first.y, maxY = first.y;
    for (int i = 1; i < positionCount(); ++i) {
        Vector2 p = WorldPoint(i);
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    // Points lie on the centre line, so the box grows by half the larger width.
    float pad = std::max(startWidth, endWidth) / 2;
    return Rect{minX - pad, minY - pad, maxX - minX + 2 * pad, maxY - minY + 2 * pad};
}

void LineRenderer::Draw(DrawList& list) const {
    const int n = positionCount();
    if (n < 2) return;
    // A loop has one more segment, from the last point back to the first.
    const int segments = loop ? n : n - 1;
    std::vector<Vertex2D> tris;
    tris.reserve(static_cast<size_t>(segments) * 12);
    const Vector2 uv{0.5f, 0.5f};
    // Each segment is its own quad, lengthened by half its width at both ends so bends have no notch.
    for (int i = 0; i < segments; ++i) {
        // Width and colour follow the segment number, not the length: with four segments the
        // second runs from 0.25 to 0.5.
        const float t0 = static_cast<float>(i) / segments, t1 = static_cast<float>(i + 1) / segments;
        Vector2 a = WorldPoint(i), b = WorldPoint((i + 1) % n);
        Vector2 d = (b - a).Normalized();
        // Without a direction there is no normal to widen along, as when two points coincide.
        if (d == Vector2{}) continue;
        Vector2 normal{-d.y, d.x};
        const float w0 = Mathf::LerpUnclamped(startWidth, endWidth, t0) / 2;
        const float w1 = Mathf::LerpUnclamped(startWidth, endWidth, t1) / 2;
        const Color c0 = Tint(Color::Lerp(startColor, endColor, t0));
        const Color c1 = Tint(Color::Lerp(startColor, endColor, t1));
        Vector2 a2 = a - d * w0, b2 = b + d * w1;
        Vertex2D q[4] = {{a2 - normal * w0, uv, c0}, {b2 - normal * w1, uv, c1}, {b2 + normal * w1, uv, c1},
                         {a2 + normal * w0, uv, c0}};
        // Two triangles share the diagonal from corner 0 to corner 2.
        for (int k : {0, 1, 2, 0, 2, 3}) tris.push_back(q[k]);
    }
    list.AddTriangles(*Texture::White(), tris.data(), tris.size());
}

}  // namespace rb
