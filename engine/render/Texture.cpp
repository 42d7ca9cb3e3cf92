/*
 * Holds pictures in memory and tracks which textures still exist. The constructor puts a fresh id
 * into a mutex-guarded set and the destructor takes it out, so IsAlive answers from the id alone
 * without touching a texture that may be gone. Pixels that ReleasePixels dropped come back through
 * image() on demand.
 */
#include "engine/render/Texture.h"

#include <atomic>
#include <cmath>
#include <mutex>
#include <unordered_set>

#include "engine/core/Log.h"

namespace rb {
namespace {
std::atomic<uint64_t> nextTextureId{1};
// Atlas pages are made on the decoding threads and dropped wherever their last user lets go.
std::mutex liveIdsMutex;
// Built on first use, the set is complete before White or SoftDot is, so it is destroyed after
// them and their destructors can still erase from it.
std::unordered_set<uint64_t>& LiveIds() {
    static std::unordered_set<uint64_t> ids;
    return ids;
}
}  // namespace

Texture::Texture(std::string name, Image image)
    : name_(std::move(name)), image_(std::move(image)), width_(image_.width()), height_(image_.height()),
      id_(nextTextureId++) {
    std::lock_guard<std::mutex> lock(liveIdsMutex);
    LiveIds().insert(id_);
}

const Image& Texture::image() const {
    if (image_.empty() && !sourceFile_.empty() && width_ > 0) {
        std::string error;
        // The size must match because width() and height() were fixed at construction. After a
        // failed read the caller gets an empty image, and the next call tries again.
        if (auto again = Image::Load(sourceFile_, error); again && again->width() == width_ && again->height() == height_)
            image_ = std::move(*again);
        else
            Log::Error("render: cannot read '" + sourceFile_ + "' again for texture '" + name_ + "'" +
                       (error.empty() ? std::string(" (its size changed)") : ": " + error));
    }
    return image_;
}

bool Texture::ReleasePixels() const {
    if (sourceFile_.empty() || image_.empty()) return false;
    image_ = Image();
    return true;
}

Texture::~Texture() {
    std::lock_guard<std::mutex> lock(liveIdsMutex);
    LiveIds().erase(id_);
}

bool Texture::IsAlive(uint64_t id) {
    std::lock_guard<std::mutex> lock(liveIdsMutex);
    return LiveIds().count(id) > 0;
}

const std::shared_ptr<Texture>& Texture::White() {
    static const auto white = std::make_shared<Texture>("white", Image(1, 1, Rgba8{255, 255, 255, 255}));
    return white;
}

const std::shared_ptr<Texture>& Texture::SoftDot() {
    static const auto dot = [] {
        constexpr int kSize = 32;
        Image img(kSize, kSize);
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                float dx = (x + 0.5f) / kSize * 2 - 1, dy = (y + 0.5f) / kSize * 2 - 1;
                float d = std::sqrt(dx * dx + dy * dy);
                // At pixel (15, 15) d is about 0.044, so a goes from 0.956 to 0.994 and is stored
                // as 253; in the corners d exceeds 1 and the clamp gives 0.
                float a = Mathf::Clamp01(1.0f - d);
                a = a * a * (3 - 2 * a);  // smooth edge, bright core
                img.Set(x, y, Rgba8{255, 255, 255, static_cast<uint8_t>(a * 255.0f)});
            }
        return std::make_shared<Texture>("soft-dot", std::move(img));
    }();
    return dot;
}

}  // namespace rb
