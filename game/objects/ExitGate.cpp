/*
 * Filters entries by layer, then fetches the ball from the level controller instead of from the
 * collider that entered. Once a ball is found the gate latches open, switches its area off, spawns
 * the effect at its own position and hands the ball its target.
 */
#include "game/objects/ExitGate.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/ContactEvent.h"
#include "game/ball/BallController.h"
#include "game/level/GamePlayController.h"
#include "game/level/LevelEffects.h"
#include "game/services/Extended.h"

namespace rb::game {

void Gate::DeclareOperations(OperationRegistry&) {
    ContactOperations<Collider2D*>::Global().Add<Gate>("Open", &Gate::Open);
}

void Gate::Awake() {
    if (!collider) collider = GetComponent<Collider2D>();
}

void Gate::Open(Collider2D* other) {
    // Entries that arrive in the same step as the first one find the gate already open.
    if (_opened || !other || !Extended::IsInLayerMask(other->gameObject(), ballLayer)) return;
    GamePlayController* level = GamePlayController::Instance();
    BallController* ball = level ? level->ball.Get() : nullptr;
    // Returning before the latch is set leaves the gate closed but usable, so a later entry can
    // still open it.
    if (!ball) {
        Log::Warn("Gate.Open: the level has no ball to draw in");
        return;
    }
    _opened = true;
    if (Collider2D* area = collider.Get()) area->SetEnabled(false);
    LevelEffects::Spawn(LevelEffect::Gate, transform().Position());
    ball->Win(target.Get());
}

}  // namespace rb::game
