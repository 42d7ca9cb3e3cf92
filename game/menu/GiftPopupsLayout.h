#pragma once
// Builds the gift box and the lottery under the popup canvas from the popup kit, laid out on the
// 1280x720 reference screen. Each starts inactive; the hub activates it.
#include <vector>

#include "game/data/ItemData.h"

namespace rb {
class GameObject;
}

namespace rb::game {

class PopupGift;
class PopupLottery;

// The lottery's prizes: four coin amounts and one skin, so five chests.
std::vector<ItemData> LotteryPrizes();

PopupGift* BuildPopupGift(GameObject* popupRoot);
PopupLottery* BuildPopupLottery(GameObject* popupRoot);

}  // namespace rb::game
