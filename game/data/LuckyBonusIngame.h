#pragma once
// The in-level bonus wheel: one multiplier per slot.
#include <cstdint>
#include <vector>

namespace rb::game {

struct LuckyBonusData {
    int32_t bonusValue = 1;
};

struct LuckyBonusIngame {
    std::vector<LuckyBonusData> spinData;
};

}  // namespace rb::game
