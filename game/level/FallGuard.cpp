#include "game/level/FallGuard.h"

#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/ball/BallController.h"
#include "game/ball/BallHealth.h"
#include "game/level/GamePlayController.h"

namespace rb::game {

void FallGuard::Release() {
    if (!_holding) return;
    _holding = false;
    if (BallController* ball = BallController::Instance())
        if (auto* body = ball->GetComponent<Rigidbody2D>()) body->SetSimulated(true);
}

void FallGuard::Update() {
    if (!_hooked) {
        // The revive takes the ball away to its checkpoint: from then on it moves again.
        if (GamePlayController* level = GamePlayController::Instance()) {
            _hooked = true;
            WeakRef<FallGuard> self(this);
            level->onRevive.Add([self] {
                if (FallGuard* g = self.Get()) g->Release();
            });
        }
    }
    BallController* ball = BallController::Instance();
    if (!ball) return;
    if (_holding && !ball->IsDie()) Release();
    if (ball->IsDie() || ball->transform().Position().y >= mapBottom - kDepthBelowMap) return;
    // A blink after a hit must not keep a ball alive that can never come back.
    if (ball->health) ball->health->SetInviolable(false);
    ball->Damage(DamageType::Object, std::numeric_limits<int>::max() / 2, gameObject(), true);
    if (!ball->IsDie()) return;
    // Back in sight over the pit it fell into, still, for its death to be seen.
    const Vector3 at = ball->transform().Position();
    ball->transform().SetPosition({at.x, mapBottom + kShownAboveMap, at.z});
    if (auto* body = ball->GetComponent<Rigidbody2D>()) {
        body->SetVelocity({0, 0});
        body->SetAngularVelocity(0);
        body->SetSimulated(false);
    }
    _holding = true;
}

}  // namespace rb::game
