/*
 * Checks how a sprite in tiled mode is cut into quads: where the seams fall, which part of the
 * picture a tile shows, how many tiles are allowed and which are skipped outside the view. Most
 * tests call Draw on a list of their own and read its geometry; one renders frames and reads
 * pixels. The texture offset in the property block scrolls the tiling, and a cull rectangle is set
 * on the list before Draw.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>

#include "RenderTestSupport.h"
#include "engine/render/DrawList.h"

namespace rb {
namespace {

// The distinct vertical tile edges (local y) and the v range each tile shows.
struct Tiles {
    std::set<float> edgesY;
    int quads = 0;
};

Tiles Collect(const DrawList& list) {
    Tiles t;
    t.quads = static_cast<int>(list.indices().size() / 6);
    // Rounded to a thousandth so that one seam computed with small float differences counts as a
    // single edge in the set.
    for (const auto& v : list.vertices()) t.edgesY.insert(std::round(v.position.y * 1000) / 1000);
    return t;
}

TEST(SpriteTiling, TiledFillRepeatsTheRegionAndCutsTheLastTile) {
    struct Case {
        const char* name;
        Vector2 size;
        float offsetY;
        int quads;
        std::set<float> edges;
    };
    // 1 x 1 unit sprite, pivot at the bottom so y runs from 0.
    const Case cases[] = {
        {"exact fit", {1, 3}, 0, 3, {0, 1, 2, 3}},
        {"partial last tile", {1, 2.5f}, 0, 3, {0, 1, 2, 2.5f}},
        {"offset shifts the seams", {1, 2}, 0.25f, 3, {0, 0.75f, 1.75f, 2}},
        {"offset of whole repeats changes nothing", {1, 2}, 3.0f, 2, {0, 1, 2}},
        {"narrow and wide", {2.5f, 1}, 0, 3, {0, 1}},
    };
    for (const Case& c : cases) {
        test::RenderFixture f;
        auto* sr = f.AddSprite("column", test::SolidSprite({255, 255, 255, 255}), {0, 0, 0});
        sr->pivot = Vector2{0, 0};
        sr->drawMode = SpriteDrawMode::Tiled;
        sr->size = c.size;
        MaterialPropertyBlock block;
        // An offset of 0.25 starts a quarter into the picture, so the first tile is 0.75 high and
        // the seams fall at 0.75 and 1.75, with the rest cut at 2.
        block.SetMainTextureScaleOffset({1, 1}, {0, c.offsetY});
        sr->SetPropertyBlock(block);
        DrawList list;
        sr->Draw(list);
        Tiles t = Collect(list);
        EXPECT_EQ(t.quads, c.quads) << c.name;
        EXPECT_EQ(t.edgesY, c.edges) << c.name;
    }
}

TEST(SpriteTiling, ScrolledTileShowsTheMatchingPartOfTheRegion) {
    // Bottom half red, top half green; a 0.5 offset moves the green half to the bottom.
    Image img(100, 100, Rgba8{0, 255, 0, 255});
    for (int y = 50; y < 100; ++y)
        for (int x = 0; x < 100; ++x) img.Set(x, y, Rgba8{255, 0, 0, 255});
    auto sprite = Sprite::FromTexture(std::make_shared<Texture>("halves", std::move(img)));
    test::RenderFixture f;
    auto* sr = f.AddSprite("column", sprite, {0, 0, 0});
    sr->drawMode = SpriteDrawMode::Tiled;
    sr->size = {1, 1};
    Image plain = f.Frame();
    // The column covers rows 310..410, so row 390 is 0.2 up from its bottom. The offset below
    // raises that to 0.7, in the top half, which is green.
    EXPECT_EQ(plain.At(640, 390), (Rgba8{255, 0, 0, 255})) << "bottom of the column shows the bottom half";
    MaterialPropertyBlock block;
    block.SetMainTextureScaleOffset({1, 1}, {0, 0.5f});
    sr->SetPropertyBlock(block);
    Image scrolled = f.Frame();
    EXPECT_EQ(scrolled.At(640, 390), (Rgba8{0, 255, 0, 255}));
}

TEST(SpriteTiling, TinySpriteOverHugeAreaStopsAtTheTileLimit) {
    test::RenderFixture f;
    auto* sr = f.AddSprite("floor", test::SolidSprite({255, 255, 255, 255}, 1, 1), {0, 0, 0});
    sr->drawMode = SpriteDrawMode::Tiled;
    sr->size = {1000, 1000};  // 100,000 tiles each way
    DrawList list;
    sr->Draw(list);
    // No cull rectangle is set, so the limit alone keeps this from 10,000,000,000 quads; at most
    // 16,384 may come out.
    EXPECT_LE(list.indices().size() / 6, 128u * 128u);
}

TEST(SpriteTiling, ALongFillSendsOnlyTheTilesInView) {
    test::RenderFixture f;
    auto* sr = f.AddSprite("fence", test::SolidSprite({255, 255, 255, 255}), {0, 0, 0});
    sr->pivot = Vector2{0, 0};
    sr->drawMode = SpriteDrawMode::Tiled;
    sr->size = {100, 1};  // a hundred one-unit tiles from x = 0
    DrawList list;
    list.SetCullRect(Rect{10.5f, -1, 2, 3});  // x 10.5 .. 12.5
    sr->Draw(list);
    std::set<float> lefts;
    // A tile takes six vertices here and the first is on its left edge. With the pivot at the
    // corner, tile n starts at x = n.
    for (size_t q = 0; q < list.vertices().size() / 6; ++q) lefts.insert(list.vertices()[q * 6].position.x);
    // Tiles 10 and 12 are only half in view, yet their left edges are not trimmed to it.
    EXPECT_EQ(lefts, (std::set<float>{10, 11, 12}));
    list.Clear();
    list.SetCullRect(Rect{10.5f, 5, 2, 3});  // above the fill
    sr->Draw(list);
    EXPECT_TRUE(list.vertices().empty());
}

TEST(SpriteTiling, AFillTurnedScaledOrMirroredSendsExactlyItsTilesThatMeetTheView) {
    // What the view's culling may leave out is only what would not overlap the view anyway.
    struct Case {
        const char* name;
        float degrees;
        Vector3 scale;
        float offsetX;
        Rect view;
    };
    // The mirrored fill spans x -200..0 and y 0..1 in the world, hence the view at negative x. The
    // last view starts at 130, past the end at 100, so both sets must be empty.
    const Case cases[] = {
        {"plain, view in the middle", 0, {1, 1, 1}, 0, Rect{40.2f, -1, 6, 4}},
        {"scrolled seams", 0, {1, 1, 1}, 0.37f, Rect{40.2f, -1, 6, 4}},
        {"turned", 30, {1, 1, 1}, 0, Rect{30, 10, 8, 8}},
        {"mirrored and squashed", 0, {-2, 0.5f, 1}, 0.25f, Rect{-90, -1, 10, 3}},
        {"view past the end", 0, {1, 1, 1}, 0, Rect{130, -1, 5, 5}},
    };
    // Reduces a list to a set of quads. Given a rectangle, it keeps just the quads whose bounding
    // box meets it, which is the reference the culled draw is held to.
    auto quads = [](const DrawList& list, const std::optional<Rect>& keepMeeting) {
        // Corners are compared as exact floats, so a culled draw has to arrive at the same
        // position for a tile as the full draw.
        std::set<std::pair<float, float>> out;  // each quad by its first corner
        const auto& v = list.vertices();
        for (size_t q = 0; q + 5 < v.size(); q += 6) {
            // Turning and mirroring change which corner is lowest or leftmost, so the box is taken
            // over all six vertices.
            float minX = v[q].position.x, maxX = minX, minY = v[q].position.y, maxY = minY;
            for (size_t i = q; i < q + 6; ++i) {
                minX = std::min(minX, v[i].position.x), maxX = std::max(maxX, v[i].position.x);
                minY = std::min(minY, v[i].position.y), maxY = std::max(maxY, v[i].position.y);
            }
            if (keepMeeting && !keepMeeting->Overlaps(Rect{minX, minY, maxX - minX, maxY - minY})) continue;
            out.insert({v[q].position.x, v[q].position.y});
        }
        return out;
    };
    for (const Case& c : cases) {
        test::RenderFixture f;
        auto* sr = f.AddSprite("hills", test::SolidSprite({255, 255, 255, 255}), {0, 0, 0});
        sr->pivot = Vector2{0, 0};
        sr->drawMode = SpriteDrawMode::Tiled;
        sr->size = {100, 2};
        sr->transform().SetLocalEulerAngles({0, 0, c.degrees});
        sr->transform().SetLocalScale(c.scale);
        MaterialPropertyBlock block;
        block.SetMainTextureScaleOffset({1, 1}, {c.offsetX, 0});
        sr->SetPropertyBlock(block);
        DrawList all, culled;
        sr->Draw(all);
        culled.SetCullRect(c.view);
        sr->Draw(culled);
        EXPECT_EQ(quads(culled, std::nullopt), quads(all, c.view)) << c.name;
    }
}

}  // namespace
}  // namespace rb
