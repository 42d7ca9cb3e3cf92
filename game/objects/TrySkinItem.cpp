/*
 * Picks a random skin to lend, shows it on the item, and puts it on the ball when the item is
 * taken. The choice is stored when the offer is made, so the ball gets the skin that was on
 * display. The candidates come from the skeleton's own skin list, filtered by what the player's
 * data says is unlocked.
 */
#include "game/objects/TrySkinItem.h"

#include <algorithm>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/SkeletonData.h"
#include "engine/core/Log.h"
#include "engine/core/OperationRegistry.h"
#include "engine/core/Random.h"
#include "engine/physics/ContactEvent.h"
#include "game/ball/BallAnimation.h"
#include "game/ball/BallController.h"
#include "game/data/GameDataManager.h"
#include "game/level/GamePlayController.h"
#include "game/services/SoundInGameManager.h"

namespace rb::game {

void TrySkinItem::DeclareOperations(OperationRegistry& registry) {
    registry.Add<TrySkinItem>("TrySkin", &TrySkinItem::TrySkin);
    ContactOperations<Collider2D*>::Global().Add<TrySkinItem>("TriggerEnter", &TrySkinItem::TriggerEnter);
}

std::vector<std::string> TrySkinItem::Candidates() const {
    const SkeletonAnimation* view = skin.Get();
    if (!view || !view->data()) return {};
    std::vector<std::string> all = view->data()->SkinNames();
    GameDataManager* data = GameDataManager::Instance();
    // Without player data nothing can be called owned, so the whole list is on offer.
    if (!data) return all;
    const std::vector<std::string>& owned = data->GetUnlockedSkin();
    std::vector<std::string> left;
    for (const std::string& name : all)
        if (std::find(owned.begin(), owned.end(), name) == owned.end()) left.push_back(name);
    // With skins A, B and C and A and C owned, only B is left. With all three owned and A worn,
    // the fallback below gives B and C.
    if (!left.empty()) return left;
    const std::string current = data->GetCurrentSkin();
    for (const std::string& name : all)
        if (name != current) left.push_back(name);
    return left;
}

bool TrySkinItem::Offered() {
    const std::vector<std::string> candidates = Candidates();
    // An empty list has to stop here, since the draw below needs at least one entry to index.
    if (candidates.empty()) {
        Log::Info("TrySkinItem: no skin to lend; " + gameObject()->name + " is switched off");
        return false;
    }
    // The draw relies on Range leaving out its upper bound: three candidates give index 0, 1 or 2.
    _trySkinName = candidates[static_cast<size_t>(Random::Range(0, static_cast<int>(candidates.size())))];
    if (SkeletonAnimation* view = skin.Get()) view->SetInitialSkinAndRebuild(_trySkinName);
    return true;
}

void TrySkinItem::Take(bool) {
    // The area goes off first, so a further contact cannot take the item again.
    SwitchOffArea();
    HideBody();
    BallController* ball = BallController::Instance();
    if (ball && ball->animation) ball->animation->SetSkin(_trySkinName);
    // The level controller is told as well as the ball's animation, each being skipped if absent.
    if (GamePlayController* level = GamePlayController::Instance()) level->SetSkin(_trySkinName);
    if (auto* sound = SoundInGameManager::Instance()) sound->PlayBallTrySkin();
    FlyAway();
}

}  // namespace rb::game
