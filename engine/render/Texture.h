#pragma once
// A picture that renderers draw from. It keeps its pixels on the CPU side, so atlases load with
// no window open; a render device uploads it the first time it is drawn. A texture read from a
// file may let its pixels go once a window's renderer holds its own copy, and reads them again
// when they are asked for (a lost device, a headless read).
#include <cstdint>
#include <memory>
#include <string>

#include "engine/render/Image.h"

namespace rb {

class Texture {
public:
    Texture(std::string name, Image image);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;
    // False once the texture with this id is gone; devices drop their copies then.
    static bool IsAlive(uint64_t id);

    const std::string& name() const { return name_; }
    int width() const { return width_; }
    int height() const { return height_; }
    // The pixels, read again from the source file if they were let go.
    const Image& image() const;

    // The file the pixels came from; only a texture with one lets them go.
    void SetSourceFile(std::string path) { sourceFile_ = std::move(path); }
    // Frees the pixels when they can be read again; true when they went.
    bool ReleasePixels() const;
    bool hasPixels() const { return !image_.empty(); }
    // Unique for the run; devices key their uploaded copies by it.
    uint64_t id() const { return id_; }

    // One opaque white pixel: solid fills draw with it so every draw is a textured draw.
    static const std::shared_ptr<Texture>& White();
    // A soft round dot, the default particle.
    static const std::shared_ptr<Texture>& SoftDot();

private:
    std::string name_;
    mutable Image image_;  // a copy of the source file's pixels while held
    int width_ = 0, height_ = 0;
    std::string sourceFile_;
    uint64_t id_;
};

}  // namespace rb
