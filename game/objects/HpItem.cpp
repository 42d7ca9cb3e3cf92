/*
 * Gives the hit point through the level controller, then runs the pick-up sequence even when there
 * is no controller.
 */
#include "game/objects/HpItem.h"

#include "engine/core/OperationRegistry.h"
#include "engine/physics/ContactEvent.h"
#include "game/level/GamePlayController.h"

namespace rb::game {

void HpItem::DeclareOperations(OperationRegistry&) {
    ContactOperations<Collider2D*>::Global().Add<HpItem>("TriggerEnter", &HpItem::TriggerEnter);
}

void HpItem::Take(bool afterAd) {
    // CancelMoveBeforeAd is false here, so the ball's move is cancelled after the video instead.
    if (afterAd) CancelBallMove();
    if (GamePlayController* level = GamePlayController::Instance()) level->CollectHp(icon.Get());
    PickUpSequence();
}

}  // namespace rb::game
