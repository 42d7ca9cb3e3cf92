/*
 * Builds tile layers from rows of text, has MergeTerrainBoxes turn them into collision boxes
 * through a band lookup by tile id, and compares the result as one printed line. Neighbouring
 * cells with the same band join along a row into a run, and full-height runs of equal span join
 * downward. The boxes are sorted before printing, so the expected text does not depend on the
 * order the merge returns them in.
 */
#include "game/level/TerrainColliders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "game/level/TiledMap.h"

using namespace rb;
using namespace rb::game;

namespace {

// Rows as text, top row first: '.' empty, '#' full cell, '=' a platform on the upper half of its
// cell, 'v' the same tile flipped upside down, 'o' no collision.
TileLayer LayerFrom(const std::vector<std::string>& rows) {
    TileLayer l;
    l.height = static_cast<int>(rows.size());
    // The first row sets the width, so there must be at least one row and the rows must be equally
    // long.
    l.width = static_cast<int>(rows[0].size());
    for (const auto& r : rows)
        for (char c : r) {
            l.gids.push_back(c == '#' ? 1u : (c == '=' || c == 'v') ? 2u : c == 'o' ? 3u : 0u);
            l.flips.push_back(c == 'v' ? kFlipY : kNoFlip);
        }
    return l;
}

// Bands are heights within a cell, 0 at its bottom. An upside-down platform has the same id and
// also gets 0.5 to 1 here; the 0 to 0.5 expected for it must come from the layer's flips.
std::optional<CollisionBand> Band(uint32_t gid) {
    if (gid == 1) return CollisionBand{0.0f, 1.0f};
    if (gid == 2) return CollisionBand{0.5f, 1.0f};
    return std::nullopt;
}

std::string Describe(std::vector<Rect> boxes) {
    std::sort(boxes.begin(), boxes.end(), [](const Rect& a, const Rect& b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
    std::ostringstream s;
    for (const auto& b : boxes) s << "[" << b.x << "," << b.y << " " << b.width << "x" << b.height << "]";
    return s.str();
}

}  // namespace

TEST(TerrainColliders, MergesRowsIntoRunsAndFullRunsDownward) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        std::string boxes;  // sorted bottom-up, left to right: [x,y WxH]
    };
    const std::vector<Case> cases = {
        {"empty", {"...."}, ""},
        {"single cell", {"..#."}, "[2,0 1x1]"},
        {"row with a gap", {"##.###"}, "[0,0 2x1][3,0 3x1]"},
        {"solid block joins rows", {"###", "###", "###"}, "[0,0 3x3]"},
        {"different spans stay apart", {".##", "###"}, "[0,0 3x1][1,1 2x1]"},
        {"a wider row under a block", {"##.", "##.", "###"}, "[0,0 3x1][0,1 2x2]"},
        {"platforms do not join downward", {"==", "=="}, "[0,0.5 2x0.5][0,1.5 2x0.5]"},
        {"band change splits a row", {"##==#"}, "[0,0 2x1][4,0 1x1][2,0.5 2x0.5]"},
        {"upside-down platform takes the lower half", {"=vv="}, "[1,0 2x0.5][0,0.5 1x0.5][3,0.5 1x0.5]"},
        {"non-colliding tile breaks a run", {"#o#"}, "[0,0 1x1][2,0 1x1]"},
        {"hole in the middle of a block", {"###", "#.#", "###"}, "[0,0 3x1][0,1 1x1][2,1 1x1][0,2 3x1]"},
        {"block resumes after a different row", {"##", "#.", "##"}, "[0,0 2x1][0,1 1x1][0,2 2x1]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Describe(MergeTerrainBoxes(LayerFrom(c.rows), Band)), c.boxes);
    }
}

TEST(TerrainColliders, ALongGroundIsAFewBoxesNotOnePerTile) {
    // 200 columns of ground 5 rows deep with three gaps: one box per stretch.
    std::string row(200, '#');
    // The gaps leave stretches of 50, 68, 59 and 19 columns, 196 in all: four boxes with an area
    // of 196 * 5 = 980.
    for (int gap : {50, 51, 120, 180}) row[static_cast<size_t>(gap)] = '.';
    TileLayer layer = LayerFrom({row, row, row, row, row});
    auto boxes = MergeTerrainBoxes(layer, Band);
    EXPECT_EQ(boxes.size(), 4u);
    float area = 0;
    for (const auto& b : boxes) area += b.width * b.height;
    EXPECT_FLOAT_EQ(area, (200.0f - 4.0f) * 5.0f);
}
