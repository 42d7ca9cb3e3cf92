/*
 * Turns posed skeleton quads into textured triangles and measures the box they cover. Both paths
 * take the quads from the SkeletonAnimation, resolve each region name through a cached lookup,
 * build the corners in the picture's own space and move them with the quad's matrix.
 * AppendSkeletonQuads knows nothing of the component, so other canvases can use it with their own
 * lookup and tint.
 */
#include "engine/anim/SkeletonRenderer.h"

#include <algorithm>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/GameObject.h"
#include "engine/render/Atlas.h"
#include "engine/render/DrawList.h"
#include "engine/render/Texture.h"

namespace rb {

namespace {

// The region's corners in the picture's own space (pivot at the origin, units).
struct Corners {
    Vector2 p[4];
};

// Width and height override the sprite's size separately, and 0 keeps it. The pivot is a fraction
// of the final size: with pivot 0.5, 0.5 and a size of 1.2 by 1.2 the corners run from -0.6 to
// 0.6. They go bottom left, bottom right, top right, top left, an order the texture corners in
// AppendSkeletonQuads must match.
Corners Local(const Sprite& sprite, const SkeletonQuad& q) {
    Vector2 size = sprite.WorldSize();
    if (q.width > 0) size.x = q.width;
    if (q.height > 0) size.y = q.height;
    float x0 = -sprite.pivot.x * size.x, y0 = -sprite.pivot.y * size.y;
    return {{{x0, y0}, {x0 + size.x, y0}, {x0 + size.x, y0 + size.y}, {x0, y0 + size.y}}};
}

}  // namespace

void SkeletonRenderer::SetSpriteSource(SpriteSource source) {
    source_ = std::move(source);
    cache_.clear();
}

SkeletonAnimation* SkeletonRenderer::Animation() const {
    return gameObject() ? gameObject()->GetComponent<SkeletonAnimation>() : nullptr;
}

SpriteRef SkeletonRenderer::Lookup(const std::string& region) const {
    if (auto it = cache_.find(region); it != cache_.end()) return it->second;
    SpriteRef s = source_ ? source_(region) : AtlasLibrary::Get().FindSprite(region);
    // An empty sprite is cached as well, so a region that was not found stays so until
    // SetSpriteSource clears the cache.
    cache_.emplace(region, s);
    return s;
}

std::optional<Rect> SkeletonRenderer::WorldBounds() const {
    SkeletonAnimation* anim = Animation();
    if (!anim) return std::nullopt;
    std::optional<Rect> box;
    for (const SkeletonQuad& q : anim->Quads()) {
        SpriteRef s = Lookup(*q.region);
        if (!s) continue;
        Corners c = Local(*s, q);
        for (const Vector2& local : c.p) {
            Vector2 p = q.world.Apply(local);
            if (!box) {
                // The first corner starts a box of no size; starting from a zero rectangle would
                // wrongly pull the world origin into the bounds.
                box = Rect{p.x, p.y, 0, 0};
                continue;
            }
            // The far edges are taken before x and y move, since they are derived from the old
            // position plus the old size.
            float x1 = std::max(box->x + box->width, p.x), y1 = std::max(box->y + box->height, p.y);
            box->x = std::min(box->x, p.x);
            box->y = std::min(box->y, p.y);
            box->width = x1 - box->x;
            box->height = y1 - box->y;
        }
    }
    return box;
}

void AppendSkeletonQuads(DrawList& list, const std::vector<SkeletonQuad>& quads,
                         const std::function<SpriteRef(const std::string&)>& lookup, Color tint) {
    for (const SkeletonQuad& q : quads) {
        SpriteRef s = lookup(*q.region);
        if (!s || !s->texture) continue;
        Corners c = Local(*s, q);
        Rect uv = s->UvRect();
        // uv y grows downward: the region's bottom edge is at uv.y + height.
        const Vector2 tex[4] = {{uv.x, uv.y + uv.height}, {uv.x + uv.width, uv.y + uv.height},
                                {uv.x + uv.width, uv.y}, {uv.x, uv.y}};
        Color col{q.color.r * tint.r, q.color.g * tint.g, q.color.b * tint.b, q.color.a * tint.a};
        Vertex2D v[6];
        // Two triangles share the diagonal from corner 0 to corner 2.
        const int order[6] = {0, 1, 2, 0, 2, 3};
        for (int i = 0; i < 6; ++i) v[i] = {q.world.Apply(c.p[order[i]]), tex[order[i]], col};
        list.AddTriangles(*s->texture, v, 6);
    }
}

void SkeletonRenderer::Draw(DrawList& list) const {
    SkeletonAnimation* anim = Animation();
    if (!anim) return;
    AppendSkeletonQuads(list, anim->Quads(), [this](const std::string& region) { return Lookup(region); },
                        Tint(Color::white()));
}

}  // namespace rb
