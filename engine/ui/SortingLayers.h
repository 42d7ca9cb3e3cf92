#pragma once
// Named sorting layers for canvases, lowest first. A canvas on a later layer draws above every
// canvas on an earlier one, whatever their orders. The game may replace the list from its data.
#include <string>
#include <string_view>
#include <vector>

namespace rb {

class SortingLayers {
public:
    // Default list: "Default", "Popup", "Notification".
    static const std::vector<std::string>& Names();
    static void SetNames(std::vector<std::string> names);
    // Position of a layer; an unknown name counts as the first layer (and is logged once).
    static int IndexOf(std::string_view name);
};

}  // namespace rb
