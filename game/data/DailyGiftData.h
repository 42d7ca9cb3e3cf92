#pragma once
// The daily gift: one entry per day, in order; an entry with several bundles is a combined reward.
#include <vector>

#include "game/data/ItemData.h"

namespace rb::game {

struct DailyGiftItem {
    std::vector<ItemData> itemData;
};

struct DailyGiftData {
    std::vector<DailyGiftItem> data;
};

}  // namespace rb::game
