/*
 * Collects a frame's triangles into shared vertex and index arrays, with items that each describe
 * one run of indices drawn with one texture, clip and sort key. The Add calls go through Open,
 * which extends the last item when it can and so keeps the number of items low. ScreenDrawList
 * puts canvas shapes, text and nested clips on top of the same list. A list is filled first and
 * sorted afterwards, because Open relies on the last item owning the newest indices.
 */
#include "engine/render/DrawList.h"

#include <algorithm>
#include <cmath>

#include "engine/render/TextRasterizer.h"
#include "engine/render/Texture.h"

namespace rb {

void DrawList::Clear() {
    items_.clear();
    vertices_.clear();
    indices_.clear();
    // Drops the frame's text textures. Items hold plain texture pointers, so they must be cleared
    // together with these.
    retained_.clear();
    sequence_ = 0;
    key_ = {};
    clip_.reset();
    cull_.reset();
    keyChanged_ = true;
}

void DrawList::SetKey(int layer, int order, float depth) {
    key_.layer = layer;
    key_.order = order;
    key_.depth = depth;
    // Set even when the key is the same as before, so the next draw after SetKey always starts a
    // new item.
    keyChanged_ = true;
}

// A clip change needs no flag because the clip is compared here. The returned reference is valid
// only until the next item is added, as the vector may move its contents.
DrawItem& DrawList::Open(const Texture& texture) {
    if (!keyChanged_ && !items_.empty()) {
        DrawItem& last = items_.back();
        if (last.texture == &texture && last.clip == clip_) return last;
    }
    keyChanged_ = false;
    DrawItem item;
    item.key = key_;
    item.key.sequence = sequence_++;
    item.texture = &texture;
    item.firstIndex = static_cast<uint32_t>(indices_.size());
    item.clip = clip_;
    items_.push_back(item);
    return items_.back();
}

void DrawList::AddQuad(const Texture& texture, const Quad& quad) {
    DrawItem& item = Open(texture);
    auto base = static_cast<uint32_t>(vertices_.size());
    const Rect& uv = quad.uv;
    // Corners start at the bottom while v grows downward, so the first two corners take the larger
    // v.
    const Vector2 uvs[4] = {{uv.x, uv.y + uv.height}, {uv.x + uv.width, uv.y + uv.height},
                            {uv.x + uv.width, uv.y}, {uv.x, uv.y}};
    for (int i = 0; i < 4; ++i) vertices_.push_back({quad.corners[i], uvs[i], quad.color});
    // Two triangles share the diagonal from corner 0 to corner 2. Indices count from the start of
    // the whole vertex array: a second quad, with base 4, adds 4, 5, 6, 4, 6, 7.
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices_.push_back(base + i);
    item.indexCount += 6;
}

void DrawList::AddRect(const Rect& rect, Color color) {
    Quad q;
    q.corners[0] = {rect.x, rect.y};
    q.corners[1] = {rect.x + rect.width, rect.y};
    q.corners[2] = {rect.x + rect.width, rect.y + rect.height};
    q.corners[3] = {rect.x, rect.y + rect.height};
    q.uv = {0, 0, 1, 1};
    q.color = color;
    AddQuad(*Texture::White(), q);
}

void DrawList::AddTriangles(const Texture& texture, const Vertex2D* vertices, size_t count) {
    // Leftover vertices that do not complete a triangle are dropped: 7 become 6. Fewer than three
    // add nothing, not even an empty item.
    count -= count % 3;
    if (count == 0) return;
    DrawItem& item = Open(texture);
    auto base = static_cast<uint32_t>(vertices_.size());
    vertices_.insert(vertices_.end(), vertices, vertices + count);
    for (uint32_t i = 0; i < count; ++i) indices_.push_back(base + i);
    item.indexCount += static_cast<uint32_t>(count);
}

void DrawList::AddSprite(const Sprite& sprite, const Rect& rect, Color color, bool flipX, bool flipY) {
    if (!sprite.texture) return;
    Quad q;
    q.corners[0] = {rect.x, rect.y};
    q.corners[1] = {rect.x + rect.width, rect.y};
    q.corners[2] = {rect.x + rect.width, rect.y + rect.height};
    q.corners[3] = {rect.x, rect.y + rect.height};
    Rect uv = sprite.UvRect();
    // A flip starts at the far edge and spans backwards: x 0.25 with width 0.5 becomes x 0.75 with
    // width -0.5. The corners stay in place, so the winding does not change.
    if (flipX) {
        uv.x += uv.width;
        uv.width = -uv.width;
    }
    if (flipY) {
        uv.y += uv.height;
        uv.height = -uv.height;
    }
    q.uv = uv;
    q.color = color;
    AddQuad(*sprite.texture, q);
}

void DrawList::Sort() {
    // Only the items move. Their firstIndex still points into the untouched index array, so
    // vertices and indices need no reordering.
    std::stable_sort(items_.begin(), items_.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.key.layer != b.key.layer) return a.key.layer < b.key.layer;
        if (a.key.order != b.key.order) return a.key.order < b.key.order;
        if (a.key.depth != b.key.depth) return a.key.depth > b.key.depth;
        return a.key.sequence < b.key.sequence;
    });
}

// ---- screen ----

void ScreenDrawList::BeginCanvas(int sortingOrder) {
    // Clips left over from the previous canvas are dropped. Order and depth are the same for the
    // whole canvas, so the submission sequence alone decides what covers what inside it.
    clips_.clear();
    list_->SetClip(std::nullopt);
    list_->SetKey(sortingOrder, 0, 0);
}

void ScreenDrawList::FillRect(const Rect& rect, Color color) { list_->AddRect(rect, color); }

void ScreenDrawList::FillRoundedRect(const Rect& rect, float radius, Color color) {
    // Limited to half the shorter side so the corners cannot overlap: a 100x20 panel with radius
    // 30 gets 10. At half a pixel or less a plain rectangle is drawn.
    radius = std::min({radius, rect.width / 2, rect.height / 2});
    if (radius <= 0.5f) {
        FillRect(rect, color);
        return;
    }
    // The body as three rectangles (cheap to fill), the corners as quarter-circle fans.
    const float r = radius;
    // A full-height middle column and two side strips between the corners. The pieces meet without
    // overlapping, so a translucent colour is not blended twice.
    FillRect({rect.x + r, rect.y, rect.width - 2 * r, rect.height}, color);
    FillRect({rect.x, rect.y + r, r, rect.height - 2 * r}, color);
    FillRect({rect.x + rect.width - r, rect.y + r, r, rect.height - 2 * r}, color);
    constexpr int kSteps = 8;  // per quarter circle
    // Listed to match the angles below: c = 0 is the top-right corner and sweeps 0 to 90 degrees,
    // then the others follow counter-clockwise. Each of the 8 steps covers 11.25 degrees.
    const Vector2 centres[4] = {{rect.x + rect.width - r, rect.y + rect.height - r},
                                {rect.x + r, rect.y + rect.height - r},
                                {rect.x + r, rect.y + r},
                                {rect.x + rect.width - r, rect.y + r}};
    std::vector<Vertex2D> tris;
    tris.reserve(4 * kSteps * 3);
    const Vector2 uv{0.5f, 0.5f};
    for (int c = 0; c < 4; ++c)
        for (int i = 0; i < kSteps; ++i) {
            float a0 = (c * 90.0f + 90.0f * i / kSteps) * kDeg2Rad;
            float a1 = (c * 90.0f + 90.0f * (i + 1) / kSteps) * kDeg2Rad;
            tris.push_back({centres[c], uv, color});
            tris.push_back({centres[c] + Vector2{std::cos(a0), std::sin(a0)} * r, uv, color});
            tris.push_back({centres[c] + Vector2{std::cos(a1), std::sin(a1)} * r, uv, color});
        }
    list_->AddTriangles(*Texture::White(), tris.data(), tris.size());
}

void ScreenDrawList::DrawSprite(const Sprite& sprite, const Rect& rect, Color color) {
    list_->AddSprite(sprite, rect, color);
}

Vector2 ScreenDrawList::DrawText(std::string_view text, const Rect& box, const TextStyle& style) {
    TextImage img = TextRasterizer::Get().Render(text, style, style.wrap ? box.width : 0);
    if (!img.texture) return {};
    // The list's items keep only a plain pointer, so the texture has to be retained until Clear.
    list_->Retain(img.texture);
    float x = box.x;
    // Left and Bottom are the starting values; the tests below handle the other alignments. With y
    // up, Top means subtracting the text height from the box's upper edge.
    if (style.align == TextAlign::Center) x = box.x + (box.width - img.size.x) / 2;
    if (style.align == TextAlign::Right) x = box.x + box.width - img.size.x;
    float y = box.y;
    if (style.verticalAlign == TextVerticalAlign::Middle) y = box.y + (box.height - img.size.y) / 2;
    if (style.verticalAlign == TextVerticalAlign::Top) y = box.y + box.height - img.size.y;
    // Snapped to whole canvas units after aligning: text 51 wide centred in a box at x 100 and 200
    // wide would start at 174.5 and is moved to 175.
    x = std::round(x);
    y = std::round(y);
    Sprite whole;
    whole.texture = img.texture;
    whole.w = img.texture->width();
    whole.h = img.texture->height();
    if (style.outline && img.outline) {
        list_->Retain(img.outline);
        Sprite ring;
        ring.texture = img.outline;
        ring.w = img.outline->width();
        ring.h = img.outline->height();
        const float pad = img.outlinePad;
        // Added before the glyphs so they draw over it. It grows by the pad on each side: a pad of
        // 2 turns 100x30 into 104x34, shifted by -2 on both axes.
        list_->AddSprite(ring, {x - pad, y - pad, img.size.x + 2 * pad, img.size.y + 2 * pad}, *style.outline);
    }
    list_->AddSprite(whole, {x, y, img.size.x, img.size.y}, style.color);
    return img.size;
}

void ScreenDrawList::PushClip(const Rect& clip) {
    Rect c = clip;
    if (!clips_.empty()) {
        const Rect& o = clips_.back();
        float x0 = std::max(c.x, o.x), y0 = std::max(c.y, o.y);
        float x1 = std::min(c.x + c.width, o.x + o.width), y1 = std::min(c.y + c.height, o.y + o.height);
        // Stores the intersection with the enclosing clip, so the top entry alone describes the
        // visible area. Spans 0 to 100 and 50 to 150 leave x 50, width 50; rectangles that do not
        // meet give a size of zero rather than a negative one.
        c = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }
    clips_.push_back(c);
    list_->SetClip(c);
}

void ScreenDrawList::PopClip() {
    if (!clips_.empty()) clips_.pop_back();
    // Restores the enclosing clip, or no clip once the stack is empty; an extra PopClip is
    // harmless.
    list_->SetClip(clips_.empty() ? std::nullopt : std::optional<Rect>(clips_.back()));
}

}  // namespace rb
