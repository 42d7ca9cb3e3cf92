#pragma once
// A strip of connected segments of one width: beams, threads and drawn paths.
#include <vector>

#include "engine/render/Renderer.h"

namespace rb {

class LineRenderer final : public Renderer {
public:
    std::vector<Vector3> positions;
    float startWidth = 0.1f;   // world units
    float endWidth = 0.1f;     // world units
    Color startColor = Color::white();
    Color endColor = Color::white();
    bool useWorldSpace = true; // false: points are in the object's local space
    bool loop = false;

    int positionCount() const { return static_cast<int>(positions.size()); }
    void SetPositionCount(int count) { positions.resize(count > 0 ? count : 0); }
    void SetPosition(int index, Vector3 p);
    Vector3 GetPosition(int index) const;
    void SetWidth(float width) { startWidth = endWidth = width; }
    void SetColor(Color c) { startColor = endColor = c; }

    std::optional<Rect> WorldBounds() const override;
    void Draw(DrawList& list) const override;

private:
    Vector2 WorldPoint(int index) const;
};

}  // namespace rb
