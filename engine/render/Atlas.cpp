/*
 * Turns JSON atlas indexes and their pictures into sprites that can be looked up by region name.
 * Atlas::Load checks an index step by step and gives either a complete atlas or one error text,
 * never a partly filled atlas. AtlasLibrary decodes a folder's atlases in parallel but adds them
 * from the calling thread in file order, because that order decides which atlas answers for a name
 * held by several. Misses are remembered, so each is logged once and can be listed later.
 */
#include "engine/render/Atlas.h"

#include <algorithm>

#include <SDL_thread.h>

#include <filesystem>
#include <fstream>
#include <future>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/AssetFiles.h"
#include "engine/core/FileText.h"
#include "engine/core/JsonDepth.h"
#include "engine/core/JsonValue.h"
#include "engine/core/Log.h"
#include "engine/render/Texture.h"

namespace rb {
namespace {

using Json = nlohmann::json;

// Leaves `out` untouched when the key is absent or its value does not convert to int, so the
// caller's initial value survives a failure.
bool ReadInt(const Json& obj, const char* key, int& out) {
    auto it = obj.find(key);
    if (it == obj.end()) return false;
    std::optional<int> v = JsonAs<int>(*it);
    if (!v) return false;
    out = *v;
    return true;
}

// Names a region for error messages before its fields are checked: by its name when that is a
// string, otherwise by its position, as in "region #3", counted from zero.
std::string RegionLabel(const Json& region, size_t index) {
    auto it = region.find("name");
    if (it != region.end() && it->is_string()) return "region '" + it->get<std::string>() + "'";
    return "region #" + std::to_string(index);
}

}  // namespace

std::shared_ptr<Atlas> Atlas::Load(const std::string& indexPath, std::string& error) {
    auto fail = [&](const std::string& what) {
        error = "atlas " + indexPath + ": " + what;
        return nullptr;
    };
    std::string text, readError;
    if (!ReadFileText(indexPath, text, readError)) return fail("cannot read the index (" + readError + ")");
    // Tested on the raw text before parsing, so no document is built from an index that nests too
    // deeply.
    if (!JsonDepthWithin(text)) return fail("the index nests deeper than " + std::to_string(kMaxJsonDepth) + " levels");
    Json doc = Json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return fail("the index is not a JSON object (damaged file?)");

    int version = 0;
    if (!ReadInt(doc, "version", version) || version != 1) return fail("unsupported or missing \"version\" (want 1)");
    auto img = doc.find("image");
    if (img == doc.end() || !img->is_string() || img->get<std::string>().empty())
        return fail("missing \"image\"");
    float ppu = 100.0f;
    if (auto p = doc.find("pixelsPerUnit"); p != doc.end()) {
        std::optional<float> v = JsonAs<float>(*p);
        // Written as a negated comparison so that NaN is refused along with zero and negative
        // numbers.
        if (!v || !(*v > 0)) return fail("\"pixelsPerUnit\" must be a positive number");
        ppu = *v;
    }
    auto regions = doc.find("regions");
    if (regions == doc.end() || !regions->is_array()) return fail("missing \"regions\" list");

    std::string imageName = img->get<std::string>();
    std::filesystem::path imagePath = std::filesystem::path(indexPath).parent_path() / imageName;
    std::string imageError;
    std::optional<Image> picture = Image::Load(imagePath.string(), imageError);
    if (!picture) return fail("picture '" + imageName + "' is missing or unreadable (" + imageError + ")");

    int declaredW = 0, declaredH = 0;
    // The declared size is optional: the comparison runs only when both numbers can be read. It
    // catches an index paired with a picture of another size, whose regions would cut out the
    // wrong pixels.
    if (ReadInt(doc, "width", declaredW) && ReadInt(doc, "height", declaredH) &&
        (declaredW != picture->width() || declaredH != picture->height()))
        return fail("index says the picture is " + std::to_string(declaredW) + "x" + std::to_string(declaredH) +
                    " but '" + imageName + "' is " + std::to_string(picture->width()) + "x" +
                    std::to_string(picture->height()));

    auto atlas = std::shared_ptr<Atlas>(new Atlas());
    atlas->path_ = indexPath;
    // The picture is moved into the texture here, so the size used for the bounds checks below is
    // read from the texture.
    atlas->texture_ = std::make_shared<Texture>(imageName, std::move(*picture));
    atlas->texture_->SetSourceFile(imagePath.string());
    const int texW = atlas->texture_->width(), texH = atlas->texture_->height();

    for (size_t i = 0; i < regions->size(); ++i) {
        const Json& r = (*regions)[i];
        if (!r.is_object()) return fail("region #" + std::to_string(i) + " is not an object");
        std::string label = RegionLabel(r, i);
        auto name = r.find("name");
        if (name == r.end() || !name->is_string() || name->get<std::string>().empty())
            return fail(label + " has no name");
        auto s = std::make_shared<Sprite>();
        s->name = name->get<std::string>();
        if (!ReadInt(r, "x", s->x) || !ReadInt(r, "y", s->y) || !ReadInt(r, "w", s->w) || !ReadInt(r, "h", s->h))
            return fail(label + " needs whole numbers x, y, w and h");
        if (s->w <= 0 || s->h <= 0) return fail(label + " has an empty size");
        // The sums are widened to 64 bits because x and w come from the file and could overflow an
        // int. Touching the edge is allowed: in a picture 128 wide, x 100 with w 28 ends at 128
        // and passes, while w 29 is refused.
        if (s->x < 0 || s->y < 0 || int64_t{s->x} + s->w > texW || int64_t{s->y} + s->h > texH)
            return fail(label + " lies outside the " + std::to_string(texW) + "x" + std::to_string(texH) + " picture");
        // The pivot is optional and the sprite keeps its default without one, but a pivot that is
        // present must be exactly two numbers.
        if (auto pv = r.find("pivot"); pv != r.end()) {
            std::optional<float> px, py;
            if (pv->is_array() && pv->size() == 2) px = JsonAs<float>((*pv)[0]), py = JsonAs<float>((*pv)[1]);
            if (!px || !py) return fail(label + " has a pivot that is not two numbers");
            s->pivot = {*px, *py};
        }
        s->pixelsPerUnit = ppu;
        // Each sprite shares ownership of the page, so the texture outlives the atlas for as long
        // as a sprite is held.
        s->texture = atlas->texture_;
        if (atlas->byName_.count(s->name)) return fail(label + " appears twice");
        // The map takes a copy of the pointer before the list takes the original by move, so both
        // refer to the same sprite.
        atlas->byName_[s->name] = s;
        atlas->sprites_.push_back(std::move(s));
    }
    return atlas;
}

SpriteRef Atlas::Find(std::string_view regionName) const {
    auto it = byName_.find(std::string(regionName));
    return it == byName_.end() ? nullptr : it->second;
}

AtlasLibrary& AtlasLibrary::Get() {
    static AtlasLibrary library;
    return library;
}

std::string AtlasLibrary::DefaultFolder() { return AssetFiles::BakedPath("atlases"); }

int AtlasLibrary::LoadFolder(const std::string& folder) {
    std::vector<std::filesystem::path> files;
    for (const std::string& name : AssetFiles::List(folder, ".json")) files.push_back(std::filesystem::path(folder) / name);
    if (files.empty()) {
        Log::Warn("atlases: none in " + folder);
        return 0;
    }
    // Decoding the pictures is most of start-up: decode them side by side, then add them in
    // name order so lookups do not depend on which thread finished first. The first one is
    // decoded here so the picture decoders are set up before any thread uses them.
    struct Result {
        std::shared_ptr<Atlas> atlas;
        std::string error;
    };
    auto load = [](const std::filesystem::path& f) {
        Result r;
        r.atlas = Atlas::Load(f.string(), r.error);
        return r;
    };
    std::vector<std::future<Result>> pending;
    std::vector<Result> results;
    if (!files.empty()) results.push_back(load(files.front()));
    // std::async copies this lambda, but the copy still refers to `load`. That holds because
    // `load` is declared before `pending`, whose futures wait for their threads when destroyed.
    auto loadOnWorker = [&load](const std::filesystem::path& f) {
        Result r = load(f);
        SDL_TLSCleanup();  // SDL keeps error text per thread; a thread it did not make must free it
        return r;
    };
    // The async policy is required: a deferred task would run inside get() on the calling thread
    // and clear that thread's SDL storage.
    for (size_t i = 1; i < files.size(); ++i)
        pending.push_back(std::async(std::launch::async, loadOnWorker, files[i]));
    // Collected in the order the tasks were started, whichever finishes first, so results[i]
    // belongs to files[i].
    for (auto& p : pending) results.push_back(p.get());
    int loaded = 0;
    for (auto& r : results) {
        if (!r.atlas) {
            Log::Error(r.error);
            // A failed atlas is logged and skipped; the others still load, and only those are
            // counted.
            continue;
        }
        Add(std::move(r.atlas));
        ++loaded;
    }
    return loaded;
}

bool AtlasLibrary::Add(const std::string& indexPath, std::string& error) {
    auto atlas = Atlas::Load(indexPath, error);
    if (!atlas) {
        Log::Error(error);
        return false;
    }
    Add(std::move(atlas));
    return true;
}

void AtlasLibrary::Add(std::shared_ptr<Atlas> atlas) {
    if (atlas) atlases_.push_back(std::move(atlas));
}

SpriteRef AtlasLibrary::FindSprite(std::string_view regionName) const {
    // Searched from the last atlas added to the first, so a later atlas overrides regions of the
    // same name in earlier ones.
    for (auto it = atlases_.rbegin(); it != atlases_.rend(); ++it)
        if (auto s = (*it)->Find(regionName)) return s;
    std::string key(regionName);
    // Indexing creates a false entry on the first miss, which is then set so that later misses
    // stay silent. ForgetMissingRegions or Clear makes the warning possible again.
    if (!warned_[key]) {
        warned_[key] = true;
        Log::Warn("atlases: no region named '" + key + "'");
    }
    return nullptr;
}

std::vector<std::string> AtlasLibrary::MissingRegions() const {
    std::vector<std::string> names;
    for (const auto& [name, warned] : warned_)
        if (warned) names.push_back(name);
    std::sort(names.begin(), names.end());
    return names;
}

size_t AtlasLibrary::ReleasePixels() {
    size_t freed = 0;
    for (const auto& atlas : atlases_) {
        const Texture* page = atlas->texture().get();
        if (!page || !page->hasPixels()) continue;
        // Worked out before the release at four bytes per pixel: a 1024x1024 page counts as
        // 4194304 bytes. It is added only if the page reports that it let its pixels go.
        const size_t bytes = static_cast<size_t>(page->width()) * page->height() * 4;
        if (page->ReleasePixels()) freed += bytes;
    }
    return freed;
}

void AtlasLibrary::Clear() {
    // Sprites already handed out stay usable, since they share ownership of their texture.
    atlases_.clear();
    warned_.clear();
}

}  // namespace rb
