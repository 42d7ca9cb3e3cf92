#pragma once
// Text through SDL2_ttf in DejaVu Sans, the font copied into the build. Laid-out texts are cached
// as textures; characters no font of ours has (most emoji) are dropped rather than shown as boxes.
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/render/DrawList.h"

namespace rb {

class Texture;

struct TextImage {
    std::shared_ptr<Texture> texture;  // white glyphs with alpha; colour comes from the vertices
    Vector2 size;                      // px at the requested font size
    // With an outline style: the glyphs grown by outlinePad px all round, drawn under the text.
    std::shared_ptr<Texture> outline;
    float outlinePad = 0;              // px
};

class TextRasterizer {
public:
    static TextRasterizer& Get();

    // False when no font could be opened (the text then draws nothing and one error is logged).
    bool Available();
    // Size of the text at this style, in px; wrapped at maxWidth when the style wraps.
    Vector2 Measure(std::string_view text, const TextStyle& style, float maxWidth = 0);
    // The text drawn white; cached for reuse across frames.
    TextImage Render(std::string_view text, const TextStyle& style, float maxWidth = 0);
    // The text with characters no font has removed (what will actually be drawn).
    std::string Printable(std::string_view text);

    // Drops cached textures not used for `frames` calls of EndFrame.
    void EndFrame(int frames = 120);
    void ClearCache();
    ~TextRasterizer();

    // Where the fonts were copied at configure time.
    static std::string FontFolder();

private:
    TextRasterizer();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace rb
