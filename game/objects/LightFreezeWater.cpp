/*
 * Each frame shows the state object that matches isOn and, while on, traces a beam and calls
 * OnActive on the Ice component of the object it hits. The operations only flip isOn, so a switch
 * takes effect at the next Update.
 */
#include "game/objects/LightFreezeWater.h"

#include "engine/core/GameObject.h"
#include "engine/core/OperationRegistry.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/LineRenderer.h"
#include "game/objects/Ice.h"

namespace rb::game {

void LightFreezeWater::DeclareOperations(OperationRegistry& registry) {
    registry.Add<LightFreezeWater>("TurnOn", &LightFreezeWater::TurnOn);
    registry.Add<LightFreezeWater>("TurnOff", &LightFreezeWater::TurnOff);
}

void LightFreezeWater::Update() {
    if (GameObject* o = offState.Get()) o->SetActive(!isOn);
    if (GameObject* o = onState.Get()) o->SetActive(isOn);
    // The last trace is not cleared, so lastBeam() still returns it while the light is off.
    if (!isOn) return;
    _beam = TraceBeam(startPoint.Get(), layerMask, maxDistance, laserLine.Get(), endPoint.Get());
    if (!_beam || !_beam->hit || !_beam->hit->collider) return;
    if (GameObject* hit = _beam->hit->collider->gameObject())
        if (Ice* ice = hit->GetComponent<Ice>()) ice->OnActive();
}

}  // namespace rb::game
