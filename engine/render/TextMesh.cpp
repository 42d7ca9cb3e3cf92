/*
 * Draws a string as one textured quad, over an optional outline quad, and reports the world box of
 * the text. Both paths get the block's pixel size from the shared TextRasterizer, place it with
 * LocalBox and carry the corners through the object's world matrix.
 */
#include "engine/render/TextMesh.h"

#include "engine/core/GameObject.h"
#include "engine/render/TextRasterizer.h"
#include "engine/render/Texture.h"

namespace rb {
namespace {
// Placement of the text block in local units, from the style's alignment around the object.
Rect LocalBox(Vector2 sizePx, const TextStyle& style, float ppu) {
    // A block of 200 x 50 px at 100 px per unit is 2 x 0.5 units; centred both ways, it starts at
    // (-1, -0.25).
    Vector2 s = sizePx / (ppu > 0 ? ppu : 100.0f);
    float x = style.align == TextAlign::Left ? 0 : style.align == TextAlign::Center ? -s.x / 2 : -s.x;
    float y = style.verticalAlign == TextVerticalAlign::Bottom ? 0
              : style.verticalAlign == TextVerticalAlign::Middle ? -s.y / 2
                                                                 : -s.y;
    return {x, y, s.x, s.y};
}
}  // namespace

std::optional<Rect> TextMesh::WorldBounds() const {
    if (text.empty()) return std::nullopt;
    Vector2 size = TextRasterizer::Get().Measure(text, style);
    if (size.x <= 0) return std::nullopt;
    Rect box = LocalBox(size, style, pixelsPerUnit);
    Affine2 m = transform().WorldMatrix();
    Vector2 a = m.Apply({box.x, box.y}), b = m.Apply({box.x + box.width, box.y + box.height});
    Vector2 c = m.Apply({box.x + box.width, box.y}), d = m.Apply({box.x, box.y + box.height});
    // Under rotation any of the four corners can be the extreme one, so two opposite corners
    // wouldn't do.
    float minX = std::min({a.x, b.x, c.x, d.x}), maxX = std::max({a.x, b.x, c.x, d.x});
    float minY = std::min({a.y, b.y, c.y, d.y}), maxY = std::max({a.y, b.y, c.y, d.y});
    return Rect{minX, minY, maxX - minX, maxY - minY};
}

void TextMesh::Draw(DrawList& list) const {
    if (text.empty()) return;
    TextImage img = TextRasterizer::Get().Render(text, style);
    if (!img.texture) return;
    list.Retain(img.texture);
    Rect box = LocalBox(img.size, style, pixelsPerUnit);
    Affine2 m = transform().WorldMatrix();
    Quad q;
    q.corners[0] = m.Apply({box.x, box.y});
    q.corners[1] = m.Apply({box.x + box.width, box.y});
    q.corners[2] = m.Apply({box.x + box.width, box.y + box.height});
    q.corners[3] = m.Apply({box.x, box.y + box.height});
    if (style.outline && img.outline) {
        list.Retain(img.outline);
        // The outline image is larger by outlinePad px on each side. Growing its quad by the same
        // distance keeps the two aligned: 2 px at 100 px per unit is 0.02.
        const float pad = img.outlinePad / (pixelsPerUnit > 0 ? pixelsPerUnit : 100.0f);
        Quad o;
        o.corners[0] = m.Apply({box.x - pad, box.y - pad});
        o.corners[1] = m.Apply({box.x + box.width + pad, box.y - pad});
        o.corners[2] = m.Apply({box.x + box.width + pad, box.y + box.height + pad});
        o.corners[3] = m.Apply({box.x - pad, box.y + box.height + pad});
        o.color = Tint(*style.outline);
        list.AddQuad(*img.outline, o);
    }
    // Added after the outline, so the fill follows it in the list.
    q.color = Tint(style.color);
    list.AddQuad(*img.texture, q);
}

}  // namespace rb
