#pragma once
// Interface layout on a GameObject: anchors in the parent's rectangle, a pivot, a size and the
// object's Transform (local position = where the pivot sits, relative to the parent's pivot;
// scale and rotation as for any object). The Transform stays the truth for position so tweens
// that move, scale or turn an object move its widget too.
#include <array>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace rb {

class RectTransform : public Component {
public:
    Vector2 anchorMin{0.5f, 0.5f};  // fractions of the parent's rectangle
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};      // fraction of this rectangle that sits at the local position
    Vector2 sizeDelta{100, 100};    // canvas units added to the anchors' span (the size, for point anchors)

    // The rectangle's size in canvas units (before scale).
    Vector2 Size() const;
    // This rectangle in its own local space (the pivot at the origin).
    Rect LocalRect() const;
    // Pivot offset from the anchors' reference point, in the parent's space.
    Vector2 AnchoredPosition() const;
    void SetAnchoredPosition(Vector2 position);
    // Sets sizeDelta so the rectangle has this size with the current anchors.
    void SetSize(Vector2 size);
    // Fills the parent: anchors 0..1, no margins, centred.
    void Stretch();

    // Corners in canvas (world) space: bottom left, top left, top right, bottom right.
    std::array<Vector2, 4> WorldCorners() const;
    // Whether a canvas point lies inside, through scale and rotation. A rectangle scaled to
    // nothing contains nothing.
    bool ContainsCanvasPoint(Vector2 point) const;

    // The RectTransform of the parent object, if it has one.
    RectTransform* ParentRect() const;

private:
    Vector2 AnchorReference() const;  // in the parent's local space
};

}  // namespace rb
