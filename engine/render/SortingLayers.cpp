/*
 * Keeps one process-wide table from layer name to drawing order, with a counter that moves at each
 * definition so that callers can tell when a cached order is stale.
 */
#include "engine/render/SortingLayers.h"

#include <map>
#include <set>

#include "engine/core/Log.h"

namespace rb {
namespace {
// Built at first use, so Define can run from another file's static initialiser.
std::map<std::string, int, std::less<>>& Table() {
    static std::map<std::string, int, std::less<>> table = {
        {"Background", -100}, {"Default", 0}, {"Foreground", 100}, {"UI", 1000}, {"Notification", 2000}};
    return table;
}
uint32_t version = 1;
}  // namespace

void SortingLayers::Define(const std::string& name, int order) {
    Table()[name] = order;
    ++version;
}

uint32_t SortingLayers::Version() { return version; }

int SortingLayers::Order(std::string_view name) {
    auto& table = Table();
    auto it = table.find(name);
    if (it != table.end()) return it->second;
    static std::set<std::string, std::less<>> warned;
    // insert succeeds just once per name, so a bad name looked up each frame doesn't flood the
    // log.
    if (warned.insert(std::string(name)).second)
        Log::Warn("render: unknown sorting layer '" + std::string(name) + "', drawn as Default");
    return 0;
}

bool SortingLayers::Exists(std::string_view name) { return Table().count(name) > 0; }

}  // namespace rb
