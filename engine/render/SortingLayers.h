#pragma once
// Named sorting layers and their drawing order. Unknown names sort as "Default" and are logged once.
#include <cstdint>
#include <string>
#include <string_view>

namespace rb {

class SortingLayers {
public:
    // Built in: "Background" -100, "Default" 0, "Foreground" 100, "UI" 1000, "Notification" 2000.
    static void Define(const std::string& name, int order);
    static int Order(std::string_view name);
    static bool Exists(std::string_view name);
    // Changes with every Define, so cached orders know to look again; never 0.
    static uint32_t Version();
};

}  // namespace rb
