#include "engine/render/SpriteRenderer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/DrawList.h"
#include "engine/render/Texture.h"

namespace rb {
namespace {

constexpr int kMaxTilesPerAxis = 128;  // a sprite far smaller than its drawn size stops here

// One run of a tiled fill along an axis: local positions p0..p1 show the tile from f0 to f1 (0..1).
struct Span {
    float p0, p1, f0, f1;
};

// Tiles ending before `from` or starting after `to` are stepped over without being made, so a
// long fill costs what is in view; the seams are the same as when every tile is made.
void TileSpans(float start, float length, float tile, float phase, float from, float to, std::vector<Span>& out) {
    out.clear();
    if (length <= 0 || tile <= 1e-6f) return;
    float t = phase - std::floor(phase);
    float pos = start;
    const float end = start + length;
    for (int made = 0; pos < end - 1e-6f && pos <= to && made < kMaxTilesPerAxis; ++made) {
        float p1 = std::min(end, pos + (1.0f - t) * tile);
        float f1 = std::min(1.0f, t + (p1 - pos) / tile);
        if (p1 >= from) out.push_back({pos, p1, t, f1});
        pos = p1;
        t = f1 >= 1.0f - 1e-5f ? 0.0f : f1;
    }
}

}  // namespace

Vector2 SpriteRenderer::DrawnSize() const {
    if (drawMode == SpriteDrawMode::Simple) return sprite ? sprite->WorldSize() : Vector2{};
    return size;
}

std::optional<Rect> SpriteRenderer::WorldBounds() const {
    if (!sprite || !sprite->texture) return std::nullopt;
    Vector2 s = DrawnSize();
    Vector2 pv = pivot.value_or(sprite->pivot);
    Affine2 m = transform().WorldMatrix();
    float x0 = -pv.x * s.x, y0 = -pv.y * s.y;
    const Vector2 c[4] = {m.Apply({x0, y0}), m.Apply({x0 + s.x, y0}), m.Apply({x0 + s.x, y0 + s.y}),
                          m.Apply({x0, y0 + s.y})};
    float minX = c[0].x, maxX = c[0].x, minY = c[0].y, maxY = c[0].y;
    for (const auto& p : c) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return Rect{minX, minY, maxX - minX, maxY - minY};
}

void SpriteRenderer::Draw(DrawList& list) const {
    if (!sprite || !sprite->texture) return;
    const Vector2 s = DrawnSize();
    if (s.x == 0 || s.y == 0) return;
    const Vector2 pv = pivot.value_or(sprite->pivot);
    const Affine2 m = transform().WorldMatrix();
    const Color tint = Tint(color);
    const Rect uv = sprite->UvRect();
    const float x0 = -pv.x * s.x, y0 = -pv.y * s.y;

    // fx, fy: 0..1 across the region from its bottom-left; flips mirror them.
    auto uvAt = [&](float fx, float fy) {
        if (flipX) fx = 1 - fx;
        if (flipY) fy = 1 - fy;
        return Vector2{uv.x + uv.width * fx, uv.y + uv.height * (1 - fy)};
    };
    const std::optional<Rect>& cull = list.cullRect();
    auto emit = [&](float px0, float py0, float px1, float py1, float fx0, float fy0, float fx1, float fy1) {
        Vertex2D v[6];
        const Vector2 pos[4] = {m.Apply({px0, py0}), m.Apply({px1, py0}), m.Apply({px1, py1}), m.Apply({px0, py1})};
        // A tile of a long fill outside the view is left out.
        if (cull) {
            const float minX = std::min({pos[0].x, pos[1].x, pos[2].x, pos[3].x});
            const float maxX = std::max({pos[0].x, pos[1].x, pos[2].x, pos[3].x});
            const float minY = std::min({pos[0].y, pos[1].y, pos[2].y, pos[3].y});
            const float maxY = std::max({pos[0].y, pos[1].y, pos[2].y, pos[3].y});
            if (!cull->Overlaps(Rect{minX, minY, maxX - minX, maxY - minY})) return;
        }
        const Vector2 tex[4] = {uvAt(fx0, fy0), uvAt(fx1, fy0), uvAt(fx1, fy1), uvAt(fx0, fy1)};
        const int order[6] = {0, 1, 2, 0, 2, 3};
        for (int i = 0; i < 6; ++i) v[i] = {pos[order[i]], tex[order[i]], tint};
        list.AddTriangles(*sprite->texture, v, 6);
    };

    if (drawMode != SpriteDrawMode::Tiled) {
        emit(x0, y0, x0 + s.x, y0 + s.y, 0, 0, 1, 1);
        return;
    }
    const MaterialPropertyBlock& block = GetPropertyBlock();
    Vector2 tile = sprite->WorldSize();
    tile.x /= block.mainTexScale.x != 0 ? std::fabs(block.mainTexScale.x) : 1.0f;
    tile.y /= block.mainTexScale.y != 0 ? std::fabs(block.mainTexScale.y) : 1.0f;
    // The view in the fill's own coordinates: the box around the cull rectangle mapped back.
    constexpr float kAll = std::numeric_limits<float>::infinity();
    float fromX = -kAll, toX = kAll, fromY = -kAll, toY = kAll;
    const float det = m.a * m.d - m.b * m.c;
    if (cull && std::isfinite(det) && std::fabs(det) > 1e-12f) {
        const Affine2 back = m.Inverse();
        const Vector2 c[4] = {back.Apply({cull->x, cull->y}), back.Apply({cull->x + cull->width, cull->y}),
                              back.Apply({cull->x, cull->y + cull->height}),
                              back.Apply({cull->x + cull->width, cull->y + cull->height})};
        float minX = c[0].x, maxX = c[0].x, minY = c[0].y, maxY = c[0].y;
        for (const Vector2& p : c) {
            minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
        }
        fromX = minX, toX = maxX, fromY = minY, toY = maxY;
    }
    static thread_local std::vector<Span> xs, ys;
    TileSpans(x0, s.x, tile.x, block.mainTexOffset.x, fromX, toX, xs);
    TileSpans(y0, s.y, tile.y, block.mainTexOffset.y, fromY, toY, ys);
    for (const Span& sy : ys)
        for (const Span& sx : xs) emit(sx.p0, sy.p0, sx.p1, sy.p1, sx.f0, sy.f0, sx.f1, sy.f1);
}

}  // namespace rb
