#include "game/level/FallGuard.h"

#include <limits>

#include "engine/core/Transform.h"
#include "game/ball/BallController.h"
#include "game/ball/BallHealth.h"

namespace rb::game {

void FallGuard::Update() {
    BallController* ball = BallController::Instance();
    if (!ball || ball->IsDie() || ball->transform().Position().y >= mapBottom - kDepthBelowMap) return;
    // A blink after a hit must not keep a ball alive that can never come back.
    if (ball->health) ball->health->SetInviolable(false);
    ball->Damage(DamageType::Object, std::numeric_limits<int>::max() / 2, gameObject(), true);
}

}  // namespace rb::game
