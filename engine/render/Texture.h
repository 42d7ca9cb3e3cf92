#pragma once
// A picture that renderers draw from. It keeps its pixels on the CPU side, so atlases load with
// no window open; a render device uploads it the first time it is drawn.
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
    int width() const { return image_.width(); }
    int height() const { return image_.height(); }
    const Image& image() const { return image_; }
    // Unique for the run; devices key their uploaded copies by it.
    uint64_t id() const { return id_; }

    // One opaque white pixel: solid fills draw with it so every draw is a textured draw.
    static const std::shared_ptr<Texture>& White();
    // A soft round dot, the default particle.
    static const std::shared_ptr<Texture>& SoftDot();

private:
    std::string name_;
    Image image_;
    uint64_t id_;
};

}  // namespace rb
