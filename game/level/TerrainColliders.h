#pragma once
// Turns the solid cells of a ground tile layer into few boxes: each row's neighbouring cells
// with the same collision band become one run, and full-height runs with the same span in the
// rows beneath join them, so a level has a handful of fixtures rather than one per tile.
#include <functional>
#include <optional>
#include <vector>

#include "engine/core/Math.h"

namespace rb::game {

struct TileLayer;

// The part of a cell that collides, as fractions of the cell height from its bottom.
struct CollisionBand {
    float bottom = 0.0f;
    float top = 1.0f;
    bool operator==(const CollisionBand&) const = default;
    bool full() const { return bottom <= 0.0f && top >= 1.0f; }
};

// The band of a (flip-cleared, non-zero) tile id, or none for a tile that does not collide.
// MergeTerrainBoxes mirrors it for cells flipped upside down.
using BandOfTile = std::function<std::optional<CollisionBand>(uint32_t gid)>;

// Boxes in world units (one cell is one unit; the layer's bottom-left cell starts at 0,0).
std::vector<Rect> MergeTerrainBoxes(const TileLayer& layer, const BandOfTile& bandOf);

}  // namespace rb::game
