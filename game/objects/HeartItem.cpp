#include "game/objects/HeartItem.h"

#include <algorithm>

#include "engine/core/OperationRegistry.h"
#include "engine/physics/ContactEvent.h"
#include "game/data/GameDataManager.h"
#include "game/level/GamePlayController.h"

namespace rb::game {

void HeartItem::DeclareOperations(OperationRegistry&) {
    ContactOperations<Collider2D*>::Global().Add<HeartItem>("TriggerEnter", &HeartItem::TriggerEnter);
}

bool HeartItem::Offered() {
    GameDataManager* data = GameDataManager::Instance();
    if (!data) return true;
    return !data->IsInfinityLife() && data->GetCurrentLife() < kOfferedBelowLives;
}

void HeartItem::Take(bool afterAd) {
    // The menu's own life reward is tuned to be practically endless; a heart in a level is not.
    const int lives = afterAd ? std::clamp(adLives, 1, kMaxAdLives) : 1;
    if (GamePlayController* level = GamePlayController::Instance()) level->CollectLife(lives, nullptr);
    PickUpSequence();
}

}  // namespace rb::game
