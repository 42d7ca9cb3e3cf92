/*
 * Each frame Update traces the beam to find where it stops, then HurtWithin casts a second ray
 * along the same path against damageMask. Two masks are needed because what stops the beam and
 * what it hurts are set separately.
 */
#include "game/objects/LaserGun.h"

#include "engine/core/GameObject.h"
#include "engine/core/OperationRegistry.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/LineRenderer.h"
#include "game/ball/BallController.h"
#include "game/level/GamePlayController.h"
#include "game/services/SimpleAudio.h"

namespace rb::game {

void LaserGun::DeclareOperations(OperationRegistry& registry) {
    registry.Add<LaserGun>("TurnOn", &LaserGun::TurnOn);
    registry.Add<LaserGun>("TurnOff", &LaserGun::TurnOff);
}

// Shows the starting state without the sound that TurnOn and TurnOff play.
void LaserGun::Start() { ShowState(); }

void LaserGun::TurnOn() {
    isOn = true;
    ShowState();
    if (SimpleAudio* audio = simpleAudio.Get()) audio->Play();
}

void LaserGun::TurnOff() {
    isOn = false;
    ShowState();
    if (SimpleAudio* audio = simpleAudio.Get()) audio->Play();
}

void LaserGun::ShowState() {
    if (GameObject* o = offState.Get()) o->SetActive(!isOn);
    if (GameObject* o = onState.Get()) o->SetActive(isOn);
}

void LaserGun::Update() {
    _beam = TraceBeam(startPoint.Get(), layerMask, _maxDistance, laserLine.Get(), end.Get());
    // A beam that runs its full distance without hitting anything is not checked for the ball.
    if (_beam && _beam->hit && isOn) HurtWithin(*_beam);
}

void LaserGun::HurtWithin(const BeamTrace& beam) const {
    BallController* ball = nullptr;
    if (GamePlayController* level = GamePlayController::Instance()) {
        // Under a popup, in a cut-scene or after the win the ball is out of play.
        if (level->gameState != GameState::Playing) return;
        ball = level->ball.Get();
    } else {
        // With no level controller there is no game state to respect, so the ball is looked up
        // directly.
        ball = BallController::Instance();
    }
    if (!ball) return;
    const Vector2 origin{beam.start.x, beam.start.y};
    // A beam that stops after 5 units is searched to 5.01. The ray only answers whether something
    // on damageMask is there; the damage goes to the ball found above.
    if (!Physics2D::Raycast(origin, beam.direction, beam.Length() + kReachSlack, damageMask, QueryTriggers::Ignore))
        return;
    ball->Damage(damageType, damage, gameObject(), lostLifeWhenDie);
}

}  // namespace rb::game
