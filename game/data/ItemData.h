#pragma once
// A reward bundle: any mix of coins, lives and one skin.
#include <cstdint>
#include <string>

namespace rb::game {

struct ItemData {
    int32_t coinValue = 0;
    int32_t lifeValue = 0;
    std::string skinName;  // empty: no skin
};

}  // namespace rb::game
