#pragma once
// A picture in memory: 8-bit RGBA, rows from the top. Atlases load into it, the headless back end
// reads frames back into it, and screenshots are written from it.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace rb {

struct Rgba8 {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    constexpr bool operator==(const Rgba8&) const = default;
    static Rgba8 FromColor(Color c);
};

class Image {
public:
    Image() = default;
    Image(int width, int height, Rgba8 fill = {});

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return pixels_.empty(); }
    Rgba8 At(int x, int y) const { return pixels_[static_cast<size_t>(y) * width_ + x]; }
    void Set(int x, int y, Rgba8 p) { pixels_[static_cast<size_t>(y) * width_ + x] = p; }
    const std::vector<Rgba8>& pixels() const { return pixels_; }
    std::vector<Rgba8>& pixels() { return pixels_; }

    // Reads a PNG (or any format SDL_image knows). On failure returns none and says why in `error`.
    static std::optional<Image> Load(const std::string& path, std::string& error);
    // Writes a PNG; false with `error` set when the file cannot be written.
    bool SavePng(const std::string& path, std::string& error) const;

private:
    int width_ = 0, height_ = 0;
    std::vector<Rgba8> pixels_;
};

}  // namespace rb
