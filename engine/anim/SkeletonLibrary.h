#pragma once
// Loads skeleton files by name from a folder (content/skeletons by default) and keeps them, so
// every instance of an enemy shares one SkeletonData. A file that fails is reported once and
// then reads as missing.
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace rb {

class SkeletonData;

class SkeletonLibrary {
public:
    // The shared library over the game's content folder.
    static SkeletonLibrary& Default();

    explicit SkeletonLibrary(std::string directory);

    // "ball" reads <directory>/ball.json. Nothing when the file is missing or malformed.
    std::shared_ptr<const SkeletonData> Get(std::string_view name);
    void Clear() { cache_.clear(); }
    const std::string& directory() const { return directory_; }

private:
    std::string directory_;
    std::map<std::string, std::shared_ptr<const SkeletonData>, std::less<>> cache_;
};

}  // namespace rb
