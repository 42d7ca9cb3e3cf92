#pragma once
// The first-run values of a new save record (content/catalogues/start_data.json).
#include <cstdint>
#include <string>

namespace rb::game {

struct StartData {
    int32_t level = 1;             // >= 1
    int32_t life = 5;              // >= 1
    std::string currentSkin = "classic";  // a skin of the skin catalogue
};

}  // namespace rb::game
