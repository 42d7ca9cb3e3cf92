/*
 * Routes changes of coins, lives and stars to MenuController when it exists and to GameDataManager
 * otherwise; with neither, the call does nothing.
 */
#include "game/menu/RewardGrant.h"

#include "game/data/GameDataManager.h"
#include "game/menu/MenuController.h"

namespace rb::game {

void GrantCoins(int32_t coins, GameObject* from) {
    if (coins == 0) return;
    if (MenuController* menu = MenuController::Instance()) menu->UpdateCoin(coins, from);
    else if (GameDataManager* data = GameDataManager::Instance()) data->UpdateCoin(coins);
}

void GrantLives(int32_t lives, GameObject* from) {
    if (lives == 0) return;
    if (MenuController* menu = MenuController::Instance()) menu->UpdateLife(lives, from);
    else if (GameDataManager* data = GameDataManager::Instance()) data->AddLife(lives);
}

// Takes a positive price and negates it for UpdateCoin, so 50 arrives as -50; zero or less is
// ignored, so a negative price cannot add coins.
void SpendCoins(int32_t coins) {
    if (coins <= 0) return;
    if (MenuController* menu = MenuController::Instance()) menu->UpdateCoin(-coins);
    else if (GameDataManager* data = GameDataManager::Instance()) data->UpdateCoin(-coins);
}

void SpendStars(int32_t stars) {
    if (stars <= 0) return;
    // Stars are passed on as a positive amount, not negated as for UpdateCoin.
    if (MenuController* menu = MenuController::Instance()) menu->UseStars(stars);
    else if (GameDataManager* data = GameDataManager::Instance()) data->UseStar(stars);
}

}  // namespace rb::game
