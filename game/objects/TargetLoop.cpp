/*
 * Spins the gear frame by frame and passes the end of a move on to the carried platform.
 */
#include "game/objects/TargetLoop.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/objects/Platform.h"

namespace rb::game {

void TargetLoop::StartRotate(float speed) {
    if (spinning()) return;
    // Rolling without slipping: at speed 2 and radius 0.5 this is -4 rad/s, about -229 degrees/s.
    _spinDegreesPerSecond = -speed / kWheelRadius * kRad2Deg;
}

void TargetLoop::Update() {
    GameObject* wheel = gear.Get();
    if (!wheel || !spinning()) return;
    Vector3 euler = wheel->transform().LocalEulerAngles();
    // The remainder keeps the angle small, so precision holds however long it spins.
    euler.z = std::fmod(euler.z + _spinDegreesPerSecond * Time::deltaTime(), 360.0f);
    wheel->transform().SetLocalEulerAngles(euler);
}

void TargetLoop::OnMoveEnd() {
    if (Platform* p = platform.Get()) p->OnMoveEnd();
}

}  // namespace rb::game
