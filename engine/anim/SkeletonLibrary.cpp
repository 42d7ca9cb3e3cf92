/*
 * Hands out skeleton data by name, reading a file at the first request and answering later ones
 * from a map.
 */
#include "engine/anim/SkeletonLibrary.h"

#include "engine/anim/SkeletonData.h"
#include "engine/core/AssetFiles.h"
#include "engine/core/Log.h"

namespace rb {

SkeletonLibrary& SkeletonLibrary::Default() {
    // Built on the first call, so the content path is asked for then and not at program start.
    static SkeletonLibrary library(AssetFiles::ContentPath("skeletons"));
    return library;
}

SkeletonLibrary::SkeletonLibrary(std::string directory) : directory_(std::move(directory)) {}

std::shared_ptr<const SkeletonData> SkeletonLibrary::Get(std::string_view name) {
    if (auto it = cache_.find(name); it != cache_.end()) return it->second;
    // Names come from level data: keep them inside the folder.
    bool safe = !name.empty() && name.find("..") == std::string_view::npos && name.find('/') == std::string_view::npos &&
                name.find('\\') == std::string_view::npos;
    std::shared_ptr<const SkeletonData> data;
    if (safe) data = SkeletonData::LoadFile(directory_ + "/" + std::string(name) + ".json");
    else Log::Error("Skeleton \"" + std::string(name) + "\": not a plain file name in " + directory_);
    // A null from a failed load or a refused name is stored too, so it is neither tried nor logged
    // again until Clear().
    cache_.emplace(std::string(name), data);
    return data;
}

}  // namespace rb
