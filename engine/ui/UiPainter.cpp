/*
 * Walks the items in their given order, which becomes the order of the draw calls, and carries
 * each from widget space to canvas space through its world matrix. Quads keep rotation and skew
 * because all four corners are transformed, while texts get only an upright box and a scaled font
 * size.
 */
#include "engine/ui/UiPainter.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Atlas.h"
#include "engine/render/DrawList.h"
#include "engine/render/Texture.h"

namespace rb {
namespace {

// In local space the corners run counterclockwise from the bottom left.
Quad MakeQuad(const UiDrawItem& item) {
    const Rect& r = item.localRect;
    Quad q;
    q.corners[0] = item.world.Apply({r.x, r.y});
    q.corners[1] = item.world.Apply({r.x + r.width, r.y});
    q.corners[2] = item.world.Apply({r.x + r.width, r.y + r.height});
    q.corners[3] = item.world.Apply({r.x, r.y + r.height});
    q.color = item.color;
    return q;
}

// The part of a sprite region to show: `part` is measured from the region's bottom left,
// texture coordinates from the picture's top left.
Rect RegionPart(const Rect& region, const Rect& part) {
    // The vertical flip: for the top quarter, part {0, 0.75, 1, 0.25}, 1 - 0.75 - 0.25 = 0, so it
    // starts at the region's top edge.
    return {region.x + part.x * region.width, region.y + (1 - part.y - part.height) * region.height,
            part.width * region.width, part.height * region.height};
}

void PaintText(const UiDrawItem& item, ScreenDrawList& draw) {
    // Text is laid out upright in the box its rectangle covers; a scaled widget scales its text.
    const Rect& r = item.localRect;
    Vector2 corners[4] = {item.world.Apply({r.x, r.y}), item.world.Apply({r.x + r.width, r.y}),
                          item.world.Apply({r.x + r.width, r.y + r.height}), item.world.Apply({r.x, r.y + r.height})};
    // A 200 by 50 widget turned by 90 degrees gets a box 50 wide and 200 high.
    float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
    for (const Vector2& c : corners) {
        x0 = std::min(x0, c.x);
        x1 = std::max(x1, c.x);
        y0 = std::min(y0, c.y);
        y1 = std::max(y1, c.y);
    }
    // The root of the determinant is the mean scale: factors 4 and 1 give 2, and rotation alone
    // gives 1. A mirrored widget has a negative determinant, hence fabs.
    float scale = std::sqrt(std::fabs(item.world.a * item.world.d - item.world.b * item.world.c));
    float size = item.fontSize * scale;
    if (size < 1.0f) return;  // a label zoomed to nothing
    TextStyle style;
    style.fontSize = size;
    style.color = item.color;
    // TextAnchor runs in rows of three, so the remainder is the column and the quotient the row:
    // LowerCenter is 7, giving 1 (centre) and 2 (bottom). Reordering the enum breaks this.
    int a = static_cast<int>(item.alignment);
    style.align = a % 3 == 0 ? TextAlign::Left : a % 3 == 1 ? TextAlign::Center : TextAlign::Right;
    style.verticalAlign = a / 3 == 0 ? TextVerticalAlign::Top : a / 3 == 1 ? TextVerticalAlign::Middle
                                                                           : TextVerticalAlign::Bottom;
    style.wrap = item.wrap;
    style.bold = item.bold;
    style.outline = item.outline;
    draw.DrawText(item.text, {x0, y0, x1 - x0, y1 - y0}, style);
}

}  // namespace

void UiPainter::Paint(const std::vector<UiDrawItem>& items, ScreenDrawList& draw) {
    for (const UiDrawItem& item : items) {
        if (item.kind == UiDrawItem::Kind::Text) {
            PaintText(item, draw);
            continue;
        }
        Quad q = MakeQuad(item);
        SpriteRef sprite = item.sprite.empty() ? nullptr : AtlasLibrary::Get().FindSprite(item.sprite);
        if (sprite && sprite->texture) {
            q.uv = RegionPart(sprite->UvRect(), item.uv);
            draw.DrawQuad(*sprite->texture, q);
        } else {
            // item.uv refers to a sprite, so it is not used here; a fill still shows, since
            // localRect is already cut.
            q.uv = {0, 0, 1, 1};
            draw.DrawQuad(*Texture::White(), q);
        }
    }
}

}  // namespace rb
