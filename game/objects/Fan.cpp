/*
 * Derives the wind area, its surface and the particles from width and height alone, so Layout can
 * be run again after either changes.
 */
#include "game/objects/Fan.h"

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/BuoyancyEffector2D.h"
#include "engine/render/ParticleSystem.h"

namespace rb::game {

void Fan::Start() { Layout(); }

void Fan::Layout() {
    BoxCollider2D* box = boxCollider2D.Get();
    if (box) {
        box->SetSize({width, height});
        // Half the height up puts the bottom edge of the box at the fan's origin.
        box->SetOffset({0, height / 2});
    }
    if (BuoyancyEffector2D* e = effector.Get()) e->surfaceLevel = height - kSurfaceBelowTop;
    if (ParticleSystem* haze = particle1.Get()) {
        const Vector2 centre = box ? box->offset() : Vector2{0, height / 2};
        Vector3 at = haze->transform().LocalPosition();
        haze->transform().SetLocalPosition({centre.x, centre.y, at.z});
        haze->settings.startSizeXY = Vector2{width, height};
    }
    // Lifetimes scale with the column: a height of 10 gives k of about 0.74, so gusts live about
    // 0.30 to 0.48.
    const float k = height / kReferenceHeight;
    if (ParticleSystem* gusts = particle2.Get()) gusts->settings.startLifetime = {0.4f * k, 0.65f * k};
    if (ParticleSystem* streaks = particle3.Get()) streaks->settings.startLifetime = {1.5f * k, 3.0f * k};
}

}  // namespace rb::game
