#pragma once
// A texture atlas: one PNG and a JSON index of named regions. The index format:
//   {"version":1,"image":"ball.png","width":W,"height":H,"pixelsPerUnit":100,
//    "regions":[{"name":"ball/body","x":0,"y":0,"w":128,"h":128,"pivot":[0.5,0.5]}, ...]}
// The image path is relative to the index file.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/render/Sprite.h"

namespace rb {

class Atlas {
public:
    // Loads an index and its picture. A damaged index, a region outside the picture or a missing
    // picture gives none and one error line (file and region) in `error`; it never throws.
    static std::shared_ptr<Atlas> Load(const std::string& indexPath, std::string& error);

    const std::string& path() const { return path_; }
    const std::shared_ptr<Texture>& texture() const { return texture_; }
    SpriteRef Find(std::string_view regionName) const;
    const std::vector<SpriteRef>& sprites() const { return sprites_; }

private:
    std::string path_;
    std::shared_ptr<Texture> texture_;
    std::vector<SpriteRef> sprites_;
    std::unordered_map<std::string, SpriteRef> byName_;
};

// Every atlas the game has loaded, and sprite look-up by region name across them. The baked
// atlases live in <build>/assets/atlases; LoadFolder reads every index there.
class AtlasLibrary {
public:
    static AtlasLibrary& Get();
    // The folder the build bakes atlases into.
    static std::string DefaultFolder();

    // Loads every *.json in the folder; returns how many loaded. Failures are logged, once each.
    int LoadFolder(const std::string& folder);
    bool Add(const std::string& indexPath, std::string& error);
    void Add(std::shared_ptr<Atlas> atlas);
    // A region by name from any loaded atlas; none (and one warning per name) when missing.
    SpriteRef FindSprite(std::string_view regionName) const;
    size_t AtlasCount() const { return atlases_.size(); }
    // Names asked of FindSprite that no atlas holds, sorted; tests use it to catch missing art.
    std::vector<std::string> MissingRegions() const;
    void ForgetMissingRegions() { warned_.clear(); }
    // Lets every page's pixels go that still holds them; a page reads its file again when next
    // asked. A window calls it once its first scene is drawn: the pages it has not drawn yet
    // would otherwise hold a copy a renderer may never want. Returns the bytes let go.
    size_t ReleasePixels();
    void Clear();

private:
    std::vector<std::shared_ptr<Atlas>> atlases_;
    mutable std::unordered_map<std::string, bool> warned_;
};

}  // namespace rb
