#pragma once
// Placement of a GameObject: local position, Euler angles (degrees) and scale, and world
// getters/setters through the parent chain. The world is 2D: rotation about z turns the
// picture, and a rotation about x or y reads as a mirror (cos of the angle scales that axis),
// which is what an orthographic camera looking down z would show.
#include "engine/core/Math.h"

namespace rb {

class GameObject;

// 2D affine map: world = M * local.
struct Affine2 {
    float a = 1, b = 0, c = 0, d = 1;  // columns (a,b) and (c,d)
    float tx = 0, ty = 0;
    Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Vector2 ApplyVector(Vector2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    Affine2 operator*(const Affine2& o) const;
    Affine2 Inverse() const;
};

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}

    GameObject& gameObject() const { return *owner_; }

    Vector3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 p) { localPosition_ = p; Touch(); }
    Vector3 LocalEulerAngles() const { return localEuler_; }
    void SetLocalEulerAngles(Vector3 e) { localEuler_ = e; Touch(); }
    Vector3 LocalScale() const { return localScale_; }
    void SetLocalScale(Vector3 s) { localScale_ = s; Touch(); }

    Vector3 Position() const;
    void SetPosition(Vector3 worldPosition);
    // World rotation about z in degrees (plus the x/y mirror angles summed down the chain).
    Vector3 EulerAngles() const;
    void SetEulerAngles(Vector3 worldEuler);
    Vector3 LossyScale() const;

    void Translate(Vector3 delta) { SetPosition(Position() + delta); }
    void Rotate(float degreesZ) { localEuler_.z += degreesZ; Touch(); }

    Affine2 LocalMatrix() const;
    Affine2 WorldMatrix() const;
    Vector2 TransformPoint(Vector2 local) const { return WorldMatrix().Apply(local); }
    Vector2 InverseTransformPoint(Vector2 world) const { return WorldMatrix().Inverse().Apply(world); }
    Vector2 TransformDirection(Vector2 v) const { return WorldMatrix().ApplyVector(v); }
    Vector2 Right() const { return TransformDirection({1, 0}).Normalized(); }
    Vector2 Up() const { return TransformDirection({0, 1}).Normalized(); }

    // Counts every change to this transform; with ParentChainVersion it tells whether the
    // world placement may have moved since it was last read.
    uint64_t Version() const { return version_; }
    uint64_t ChainVersion() const;

private:
    void Touch() { ++version_; }
    GameObject* owner_;
    Vector3 localPosition_{};
    Vector3 localEuler_{};
    Vector3 localScale_{1, 1, 1};
    uint64_t version_ = 0;
};

}  // namespace rb
