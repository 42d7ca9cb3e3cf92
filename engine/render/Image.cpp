/*
 * Turns float colours and picture files into 8-bit RGBA and writes such pictures out as PNG. Load
 * takes the whole file into memory, lets SDL_image decode it, converts the result to one byte
 * order and copies it into a tightly packed vector. SavePng goes the other way without a copy, by
 * wrapping that vector in a surface.
 */
#include "engine/render/Image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

#include "engine/core/FileText.h"

namespace rb {

Rgba8 Rgba8::FromColor(Color c) {
    // Adding 0.5 before the cast rounds to nearest: 0.5 becomes 128, and 1.0 gives 255.5, which is
    // cut to 255.
    auto q = [](float v) { return static_cast<uint8_t>(Mathf::Clamp01(v) * 255.0f + 0.5f); };
    return {q(c.r), q(c.g), q(c.b), q(c.a)};
}

// A negative size counts as zero, so the picture comes out empty.
Image::Image(int width, int height, Rgba8 fill)
    : width_(width > 0 ? width : 0), height_(height > 0 ? height : 0),
      pixels_(static_cast<size_t>(width_) * height_, fill) {}

std::optional<Image> Image::Load(const std::string& path, std::string& error) {
    std::string bytes, readError;
    if (!ReadFileText(path, bytes, readError, kMaxBinaryAssetBytes)) {
        error = "cannot read picture " + path + ": " + readError;
        return std::nullopt;
    }
    SDL_Surface* loaded = IMG_Load_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
    if (!loaded) {
        error = "cannot read picture " + path + ": " + IMG_GetError();
        return std::nullopt;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        error = "cannot convert picture " + path + ": " + SDL_GetError();
        return std::nullopt;
    }
    Image image(rgba->w, rgba->h);
    SDL_LockSurface(rgba);
    // Surface rows may carry padding, so pitch can exceed w * 4 and one single copy would skew the
    // picture.
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(&image.pixels_[static_cast<size_t>(y) * rgba->w],
                    static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                    static_cast<size_t>(rgba->w) * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return image;
}

bool Image::SavePng(const std::string& path, std::string& error) const {
    if (empty()) {
        error = "cannot write " + path + ": the picture is empty";
        return false;
    }
    // The surface borrows pixels_, so freeing it later leaves the picture intact.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<Rgba8*>(pixels_.data()), width_, height_, 32,
                                                        width_ * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        error = std::string("cannot wrap picture: ") + SDL_GetError();
        return false;
    }
    int rc = IMG_SavePNG(s, path.c_str());
    SDL_FreeSurface(s);
    if (rc != 0) {
        error = "cannot write " + path + ": " + IMG_GetError();
        return false;
    }
    return true;
}

}  // namespace rb
