/*
 * Derives world placement from local values by walking the parent chain on every call, with
 * nothing cached. Matrices carry x and y; z, angles and scale are combined separately.
 */
#include "engine/core/Transform.h"

#include "engine/core/GameObject.h"

namespace rb {

// The product applies o first, then this map.
Affine2 Affine2::operator*(const Affine2& o) const {
    Affine2 r;
    r.a = a * o.a + c * o.b;
    r.b = b * o.a + d * o.b;
    r.c = a * o.c + c * o.d;
    r.d = b * o.c + d * o.d;
    r.tx = a * o.tx + c * o.ty + tx;
    r.ty = b * o.tx + d * o.ty + ty;
    return r;
}

Affine2 Affine2::Inverse() const {
    float det = a * d - b * c;
    // A scale of 0 on either axis gives det 0; only the translation is undone then, which avoids
    // dividing by zero.
    if (std::fabs(det) < 1e-12f) return Affine2{1, 0, 0, 1, -tx, -ty};
    float inv = 1.0f / det;
    Affine2 r;
    r.a = d * inv;
    r.b = -b * inv;
    r.c = -c * inv;
    r.d = a * inv;
    r.tx = -(r.a * tx + r.c * ty);
    r.ty = -(r.b * tx + r.d * ty);
    return r;
}

Affine2 Transform::LocalMatrix() const {
    // The y angle acts on the x axis: at 180 degrees the cosine is -1, so a scale of 2 becomes -2,
    // a mirror.
    float sx = localScale_.x * std::cos(localEuler_.y * kDeg2Rad);
    float sy = localScale_.y * std::cos(localEuler_.x * kDeg2Rad);
    float rad = localEuler_.z * kDeg2Rad;
    float cs = std::cos(rad), sn = std::sin(rad);
    return Affine2{cs * sx, sn * sx, -sn * sy, cs * sy, localPosition_.x, localPosition_.y};
}

Affine2 Transform::WorldMatrix() const {
    Affine2 m = LocalMatrix();
    // Each ancestor multiplies from the left, so the root's map is applied last.
    for (GameObject* p = owner_->parent(); p; p = p->parent()) m = p->transform().LocalMatrix() * m;
    return m;
}

Vector3 Transform::Position() const {
    GameObject* p = owner_->parent();
    if (!p) return localPosition_;
    Vector2 w = p->transform().WorldMatrix().Apply({localPosition_.x, localPosition_.y});
    return {w.x, w.y, p->transform().Position().z + localPosition_.z};
}

void Transform::SetPosition(Vector3 world) {
    GameObject* p = owner_->parent();
    if (!p) { SetLocalPosition(world); return; }
    Vector2 l = p->transform().WorldMatrix().Inverse().Apply({world.x, world.y});
    SetLocalPosition({l.x, l.y, world.z - p->transform().Position().z});
}

Vector3 Transform::EulerAngles() const {
    Vector3 e = localEuler_;
    for (GameObject* p = owner_->parent(); p; p = p->parent()) e += p->transform().localEuler_;
    // Wrapped after summing: a parent at 350 and a child at 20 give 370, read as 10.
    e.x = Mathf::Repeat(e.x, 360.0f);
    e.y = Mathf::Repeat(e.y, 360.0f);
    e.z = Mathf::Repeat(e.z, 360.0f);
    return e;
}

void Transform::SetEulerAngles(Vector3 world) {
    Vector3 parentWorld{};
    for (GameObject* p = owner_->parent(); p; p = p->parent()) parentWorld += p->transform().localEuler_;
    SetLocalEulerAngles(world - parentWorld);
}

Vector3 Transform::LossyScale() const {
    Vector3 s = localScale_;
    for (GameObject* p = owner_->parent(); p; p = p->parent()) s = Vector3::Scale(s, p->transform().localScale_);
    return s;
}

// Versions only grow, so while the ancestors stay the same, a change to one of them raises the
// sum: 3 + 1 + 2 is 6, then 7.
uint64_t Transform::ChainVersion() const {
    uint64_t v = version_;
    for (GameObject* p = owner_->parent(); p; p = p->parent()) v += p->transform().version_;
    return v;
}

}  // namespace rb
