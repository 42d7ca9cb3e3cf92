#include "game/objects/Water.h"

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/BuoyancyEffector2D.h"

namespace rb::game {

void Water::Start() {
    GameObject* pool = water.Get();
    if (!pool) return;
    const float s = pool->transform().LocalScale().y;
    if (s <= 0) return;  // the map loader refuses such pools; nothing sensible to lay out
    const float share = (s - deltaCollider) / s;
    if (BoxCollider2D* box = collider2D.Get()) {
        box->SetSize({1, share});
        box->SetOffset({0, -(1 - share) / 2});
    }
    if (BuoyancyEffector2D* e = effect.Get()) e->surfaceLevel = (s / 2 - deltaSurface - deltaCollider) / s;
}

}  // namespace rb::game
