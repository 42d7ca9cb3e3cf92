/*
 * Routes contact events to the inherited touch handling and, when that accepts the item, grants
 * the magnet and runs the pick-up steps.
 */
#include "game/objects/MagnetItem.h"

#include "engine/core/OperationRegistry.h"
#include "engine/physics/ContactEvent.h"
#include "game/level/GamePlayController.h"
#include "game/services/SoundInGameManager.h"

namespace rb::game {

void MagnetItem::DeclareOperations(OperationRegistry&) {
    ContactOperations<Collider2D*>::Global().Add<MagnetItem>("TriggerEnter", &MagnetItem::TriggerEnter);
}

// The grant is the same with or without a video, so the flag is ignored.
void MagnetItem::Take(bool) {
    if (GamePlayController* level = GamePlayController::Instance()) level->CollectMagnet(icon.Get());
    PlayTriggerAnimation();
    SwitchOffArea();
    HideBody();
    FlyAway();
    if (auto* sound = SoundInGameManager::Instance()) sound->PlayBallCollectMagnet();
}

}  // namespace rb::game
