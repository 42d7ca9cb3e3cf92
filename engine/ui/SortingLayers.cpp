/*
 * Keeps one shared list of layer names, whose positions serve as the layer order, lowest first.
 */
#include "engine/ui/SortingLayers.h"

#include <set>

#include "engine/core/Log.h"

namespace rb {
namespace {
std::vector<std::string>& Storage() {
    static std::vector<std::string> names = {"Default", "Popup", "Notification"};
    return names;
}
}  // namespace

const std::vector<std::string>& SortingLayers::Names() { return Storage(); }

void SortingLayers::SetNames(std::vector<std::string> names) {
    // The list is never left empty, so the fallback index 0 always names a layer.
    if (names.empty()) names.push_back("Default");
    Storage() = std::move(names);
}

int SortingLayers::IndexOf(std::string_view name) {
    const auto& names = Storage();
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return static_cast<int>(i);
    static std::set<std::string, std::less<>> warned;
    // insert reports true only for a name not seen before, which limits the warning to one per
    // name.
    if (warned.insert(std::string(name)).second)
        Log::Warn("ui: unknown sorting layer '" + std::string(name) + "', drawn on the first layer");
    return 0;
}

}  // namespace rb
