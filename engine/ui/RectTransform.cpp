/*
 * Computes a widget's rectangle from its anchors, pivot and sizeDelta, and converts between
 * anchored and local positions. Sizes are worked out afresh up the parent chain at each call. A
 * parent object without a RectTransform counts as no parent rectangle.
 */
#include "engine/ui/RectTransform.h"

#include <cmath>

#include "engine/core/GameObject.h"

namespace rb {

RectTransform* RectTransform::ParentRect() const {
    GameObject* p = gameObject() ? gameObject()->parent() : nullptr;
    return p ? p->GetComponent<RectTransform>() : nullptr;
}

Vector2 RectTransform::Size() const {
    const RectTransform* parent = ParentRect();
    if (!parent) return sizeDelta;  // a root (a screen canvas) is as big as it says
    Vector2 ps = parent->Size();
    // With anchors 0.25 to 0.75 across a parent 400 wide and sizeDelta 20, the width is 0.5 x 400
    // + 20 = 220.
    return {(anchorMax.x - anchorMin.x) * ps.x + sizeDelta.x, (anchorMax.y - anchorMin.y) * ps.y + sizeDelta.y};
}

Rect RectTransform::LocalRect() const {
    Vector2 s = Size();
    return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
}

Vector2 RectTransform::AnchorReference() const {
    const RectTransform* parent = ParentRect();
    if (!parent) return {};
    Rect pr = parent->LocalRect();
    Vector2 lo{pr.x + anchorMin.x * pr.width, pr.y + anchorMin.y * pr.height};
    Vector2 hi{pr.x + anchorMax.x * pr.width, pr.y + anchorMax.y * pr.height};
    // The pivot picks a point between the anchors. In a centred parent 400 wide, anchors 0 to 0.5
    // lie at -200 and 0, so pivot 0.5 gives -100.
    return {lo.x + (hi.x - lo.x) * pivot.x, lo.y + (hi.y - lo.y) * pivot.y};
}

Vector2 RectTransform::AnchoredPosition() const {
    Vector3 p = transform().LocalPosition();
    return Vector2{p.x, p.y} - AnchorReference();
}

void RectTransform::SetAnchoredPosition(Vector2 position) {
    Vector2 local = AnchorReference() + position;
    transform().SetLocalPosition({local.x, local.y, transform().LocalPosition().z});
}

void RectTransform::SetSize(Vector2 size) {
    const RectTransform* parent = ParentRect();
    Vector2 ps = parent ? parent->Size() : Vector2{};
    // The inverse of Size: asking for 220 in that example stores 20. Without a parent rectangle,
    // the size is stored as it is.
    sizeDelta = {size.x - (anchorMax.x - anchorMin.x) * ps.x, size.y - (anchorMax.y - anchorMin.y) * ps.y};
}

void RectTransform::Stretch() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    pivot = {0.5f, 0.5f};
    sizeDelta = {0, 0};
    // Comes last, because the reference point is computed from the anchors and pivot set above.
    SetAnchoredPosition({0, 0});
}

std::array<Vector2, 4> RectTransform::WorldCorners() const {
    Rect r = LocalRect();
    Affine2 m = transform().WorldMatrix();
    return {m.Apply({r.x, r.y}), m.Apply({r.x, r.y + r.height}), m.Apply({r.x + r.width, r.y + r.height}),
            m.Apply({r.x + r.width, r.y})};
}

bool RectTransform::ContainsCanvasPoint(Vector2 point) const {
    Affine2 m = transform().WorldMatrix();
    // A determinant this close to zero means the matrix has no usable inverse.
    if (std::fabs(m.a * m.d - m.b * m.c) < 1e-9f) return false;
    return LocalRect().Contains(m.Inverse().Apply(point));
}

}  // namespace rb
