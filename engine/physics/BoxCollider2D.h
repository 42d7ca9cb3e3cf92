#pragma once
// A box collider, centred on its offset, turned and scaled with its object.
#include "engine/physics/Collider2D.h"

namespace rb {

class BoxCollider2D final : public Collider2D {
public:
    Vector2 size() const { return size_; }  // object-local units
    void SetSize(Vector2 size);

protected:
    LocalShape Shape() const override;

private:
    Vector2 size_{1.0f, 1.0f};
};

}  // namespace rb
