/*
 * Keeps a process-wide list of DataAsset pointers without owning them; registering twice has no
 * effect, and an asset's destructor takes it off the list so that no entry outlives its object.
 */
#include "engine/core/Assets.h"

#include <algorithm>

namespace rb {
namespace {
std::vector<DataAsset*>& Registry() {
    static std::vector<DataAsset*> assets;
    return assets;
}
}  // namespace

DataAsset::~DataAsset() { Assets::Unregister(this); }

namespace Assets {
void Register(DataAsset* asset) {
    if (!asset) return;
    auto& all = Registry();
    if (std::find(all.begin(), all.end(), asset) == all.end()) all.push_back(asset);
}

void Unregister(const DataAsset* asset) { std::erase(Registry(), asset); }

const std::vector<DataAsset*>& Loaded() { return Registry(); }
}  // namespace Assets

}  // namespace rb
