/*
 * Sweeps a tile layer from its top row down and produces collision boxes in world units. State
 * passes between rows as the spans of full-height boxes that still touch the row below, each with
 * its index into the result. Indices are kept since growing the vector may move its elements.
 */
#include "game/level/TerrainColliders.h"

#include <map>
#include <utility>

#include "game/level/TiledMap.h"

namespace rb::game {

std::vector<Rect> MergeTerrainBoxes(const TileLayer& layer, const BandOfTile& bandOf) {
    std::vector<Rect> boxes;
    // Full-height boxes still open below the previous row, by their column span.
    std::map<std::pair<int, int>, size_t> open, next;
    for (int row = 0; row < layer.height; ++row) {
        const float cellBottom = static_cast<float>(layer.height - 1 - row);  // world y of this row
        next.clear();
        auto cellBand = [&](int col) -> std::optional<CollisionBand> {
            const uint32_t gid = layer.At(col, row);
            std::optional<CollisionBand> b = gid ? bandOf(gid) : std::nullopt;
            // Mirroring swaps the edges about the middle: a band 0.5..1 becomes 0..0.5.
            if (b && (layer.FlipsAt(col, row) & kFlipY)) b = CollisionBand{1.0f - b->top, 1.0f - b->bottom};
            return b;
        };
        int col = 0;
        while (col < layer.width) {
            std::optional<CollisionBand> band = cellBand(col);
            if (!band || band->top <= band->bottom) {
                ++col;
                continue;
            }
            int end = col + 1;
            while (end < layer.width) {
                std::optional<CollisionBand> b = cellBand(end);
                if (!b || !(*b == *band)) break;
                ++end;
            }
            const std::pair<int, int> span{col, end};
            auto above = open.find(span);
            // In a layer 3 high, a run in row 0 gives y=2, height 1; the same columns in row 1
            // turn it into y=1, height 2.
            if (band->full() && above != open.end()) {
                // Rows go downward in the map, so the box grows towards lower y.
                Rect& r = boxes[above->second];
                r.y -= 1.0f;
                r.height += 1.0f;
                next[span] = above->second;
            } else {
                boxes.push_back(Rect{static_cast<float>(col), cellBottom + band->bottom,
                                     static_cast<float>(end - col), band->top - band->bottom});
                if (band->full()) next[span] = boxes.size() - 1;
            }
            col = end;
        }
        // Spans not met again in this row drop out here, so a box never grows across a gap.
        std::swap(open, next);
    }
    return boxes;
}

}  // namespace rb::game
