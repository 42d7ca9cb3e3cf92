#pragma once
// Hands a prize to the player: through the menu's counters (with their flying coins and hearts)
// when the menu is there, straight into the save otherwise, so a prize is never lost.
#include <cstdint>

namespace rb {
class GameObject;
}

namespace rb::game {

void GrantCoins(int32_t coins, GameObject* from = nullptr);
void GrantLives(int32_t lives, GameObject* from = nullptr);
// Payments the same way: the counters count down when the menu is there.
void SpendCoins(int32_t coins);
void SpendStars(int32_t stars);

}  // namespace rb::game
