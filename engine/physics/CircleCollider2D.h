#pragma once
// A circle collider. Its world radius is radius times the larger of the object's scale axes.
#include "engine/physics/Collider2D.h"

namespace rb {

class CircleCollider2D final : public Collider2D {
public:
    float radius() const { return radius_; }  // object-local units
    void SetRadius(float radius);

protected:
    LocalShape Shape() const override;

private:
    float radius_ = 0.5f;
};

}  // namespace rb
