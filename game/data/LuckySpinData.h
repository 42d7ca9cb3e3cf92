#pragma once
// The lucky wheel: one entry per slot, in order around the wheel.
#include <vector>

#include "game/data/ItemData.h"

namespace rb::game {

struct SpinItemData {
    ItemData itemData;
    bool isFirstReward = false;  // the slot the player's first spin lands on
    bool isSkin = false;         // filled with a skin when the wheel opens
};

struct LuckySpinData {
    std::vector<SpinItemData> spinData;
};

}  // namespace rb::game
