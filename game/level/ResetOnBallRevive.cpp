#include "game/level/ResetOnBallRevive.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/level/GamePlayController.h"

namespace rb::game {

void ResetOnBallRevive::Awake() {
    backUpPos = transform().Position();
    Subscribe();
}

// Objects made before the level controller find it here, once every object has woken.
void ResetOnBallRevive::Start() { Subscribe(); }

void ResetOnBallRevive::Subscribe() {
    if (_listener) return;
    GamePlayController* level = GamePlayController::Instance();
    if (!level) return;
    WeakRef<ResetOnBallRevive> self(this);
    _level = level;
    _listener = level->onRevive.Add([self] {
        if (ResetOnBallRevive* r = self.Get()) r->ResetPosition();
    });
}

void ResetOnBallRevive::OnDestroy() {
    if (GamePlayController* level = _level.Get()) level->onRevive.Remove(_listener);
    _listener = 0;
}

void ResetOnBallRevive::ResetPosition() {
    Log::Info("on ball revive");
    transform().SetPosition(backUpPos);
    // A box still sliding would carry on from its start point.
    if (auto* body = GetComponent<Rigidbody2D>()) {
        body->SetVelocity({0, 0});
        body->SetAngularVelocity(0);
    }
}

}  // namespace rb::game
