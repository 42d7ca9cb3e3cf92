/*
 * Draws tile cells through a TerrainRenderer into a DrawList and reads the quads back, four
 * vertices each, to check where they land and which are sent. A tiny atlas is written to a scratch
 * folder and added to the shared AtlasLibrary before the cells are set, and cleared at the end so
 * the next test can load its own. The first test checks pivots, mirroring and a missing region;
 * the second checks culling against a view and the order of the quads.
 */
#include "game/level/TerrainRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Atlas.h"
#include "engine/render/DrawList.h"
#include "engine/render/Image.h"
#include "tests/game/level/LevelTestSupport.h"

using namespace rb;
using namespace rb::game;
using namespace rb::game::test;

namespace {

// A two-region atlas like the baked terrain one: a full cell and a half-height platform piece
// whose pivot sits above its middle.
void LoadTinyTerrainAtlas(const ScratchDir& dir) {
    std::string error;
    Image(200, 100, Rgba8{255, 255, 255, 255}).SavePng((dir.path() / "tiny.png").string(), error);
    // ASSERT macros return without a value, so this helper has to be void.
    ASSERT_TRUE(error.empty()) << error;
    const std::string index = dir.Write("tiny.json", R"({"version":1,"image":"tiny.png","width":200,"height":100,
        "pixelsPerUnit":100,"regions":[
        {"name":"terrain/grass/top","x":0,"y":0,"w":100,"h":100,"pivot":[0.5,0.5]},
        {"name":"terrain/grass/platform_mid","x":100,"y":0,"w":100,"h":50,"pivot":[0.5,0.6]}]})");
    ASSERT_TRUE(AtlasLibrary::Get().Add(index, error)) << error;
}

struct Span {
    float x0, x1, y0, y1;
};

Span QuadSpan(const DrawList& list, size_t quad) {
    // Starts inside out, so the first vertex replaces all four limits and the result does not
    // depend on which corner comes first.
    Span s{1e9f, -1e9f, 1e9f, -1e9f};
    for (size_t i = quad * 4; i < quad * 4 + 4; ++i) {
        const Vector2 p = list.vertices()[i].position;
        s.x0 = std::min(s.x0, p.x);
        s.x1 = std::max(s.x1, p.x);
        s.y0 = std::min(s.y0, p.y);
        s.y1 = std::max(s.y1, p.y);
    }
    return s;
}

}  // namespace

TEST(TerrainRenderer, PlacesEachPieceByItsPivotInItsCellAndMirrorsFlippedOnes) {
    ScratchDir dir("atlas");
    LoadTinyTerrainAtlas(dir);
    Engine engine({.deterministic = true});
    Scene& scene = engine.scenes().CreateEmptyActiveScene("Tiles");
    GameObject* go = scene.CreateObject("tiles");
    // The object is moved 10 to the right, so the wanted spans also show that cell positions are
    // relative to the object.
    go->transform().SetPosition({10, 0});
    auto* r = go->AddComponent<TerrainRenderer>();
    ScopedLogCapture log;  // the missing region below warns once
    r->SetCells({{"terrain/grass/top", {0.5f, 0.5f}},
                 {"terrain/grass/platform_mid", {1.5f, 0.5f}},
                 {"terrain/grass/platform_mid", {2.5f, 0.5f}, false, true},
                 {"terrain/grass/missing", {3.5f, 0.5f}}});
    DrawList list;
    r->Draw(list);
    ASSERT_EQ(list.vertices().size(), 12u);  // three quads; the missing region draws nothing

    struct Case {
        const char* name;
        Span want;
    };
    // The platform is 50 px high at 100 px per unit, so 0.5 units. Its pivot lies 0.6 * 0.5 = 0.3
    // above its bottom and sits on the cell centre at 0.5, giving 0.2 to 0.7. Mirrored about 0.5
    // that becomes 0.3 to 0.8.
    const Case cases[] = {
        {"full cell fills it", {10.0f, 11.0f, 0.0f, 1.0f}},
        {"platform hangs from its pivot", {11.0f, 12.0f, 0.2f, 0.7f}},
        {"upside-down platform mirrors about the cell centre", {12.0f, 13.0f, 0.3f, 0.8f}},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        const Span got = QuadSpan(list, i);
        EXPECT_NEAR(got.x0, cases[i].want.x0, 1e-4f);
        EXPECT_NEAR(got.x1, cases[i].want.x1, 1e-4f);
        EXPECT_NEAR(got.y0, cases[i].want.y0, 1e-4f);
        EXPECT_NEAR(got.y1, cases[i].want.y1, 1e-4f);
    }
    // v grows downward in the picture: upright, the quad's bottom edge (corner 0) has the larger
    // v than its top edge (corner 3); the upside-down piece has them the other way round.
    const auto& v = list.vertices();
    EXPECT_GT(v[4].uv.y, v[7].uv.y);
    EXPECT_LT(v[8].uv.y, v[11].uv.y);
    const auto bounds = r->WorldBounds();
    ASSERT_TRUE(bounds);
    // The bounds reach x = 14, the right edge of the fourth cell, although its missing region
    // draws nothing.
    EXPECT_TRUE(bounds->Contains({10.0f, 0.0f}) && bounds->Contains({14.0f, 1.0f}));
    AtlasLibrary::Get().Clear();
}

TEST(TerrainRenderer, SendsOnlyTheCellsInViewInTheMapsOrder) {
    ScratchDir dir("atlas");
    LoadTinyTerrainAtlas(dir);
    Engine engine({.deterministic = true});
    Scene& scene = engine.scenes().CreateEmptyActiveScene("Tiles");
    GameObject* go = scene.CreateObject("tiles");
    go->transform().SetPosition({-100, 0});
    auto* r = go->AddComponent<TerrainRenderer>();
    // Two rows of a map 200 cells wide, the top row first, as a tile layer reads.
    std::vector<TerrainRenderer::Cell> cells;
    // With the object at -100, cell x has its left edge at x - 100, so the map spans -100 to 100.
    for (int row = 1; row >= 0; --row)
        for (int x = 0; x < 200; ++x) cells.push_back({"terrain/grass/top", {x + 0.5f, row + 0.5f}});
    r->SetCells(cells);

    struct Case {
        const char* name;
        Rect view;
        std::vector<float> xs;  // left edges of the quads sent, in order
    };
    // Cells a little outside the view are sent too. A view from 0.2 to 0.8 gets columns -1, 0 and
    // 1, and one that ends at y = -0.2 still gets the bottom row, which starts at 0. Cells 1.2
    // away are left out.
    const Case cases[] = {
        {"one column in the middle", {0.2f, 0, 0.6f, 2}, {-1, 0, 1, -1, 0, 1}},
        {"across the edge of a strip", {4.2f, 0, 0.6f, 2}, {3, 4, 5, 3, 4, 5}},
        {"only the bottom row", {40.2f, -3, 0.6f, 2.8f}, {39, 40, 41}},
        {"past the map's end", {150, 0, 10, 2}, {}},
        {"before the map's start", {-120, 0, 10, 2}, {}},
    };
    for (const Case& c : cases) {
        DrawList list;
        list.SetCullRect(c.view);
        r->Draw(list);
        std::vector<float> xs;
        for (size_t q = 0; q < list.vertices().size() / 4; ++q) xs.push_back(std::round(QuadSpan(list, q).x0));
        EXPECT_EQ(xs, c.xs) << c.name;
    }
    DrawList all;
    r->Draw(all);
    EXPECT_EQ(all.vertices().size(), 400u * 4) << "without a view every cell is sent";
    AtlasLibrary::Get().Clear();
}
