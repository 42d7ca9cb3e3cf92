#pragma once
// Draws a whole tile layer of terrain in one renderer: one atlas region per cell, placed by the
// region's own size and pivot at the cell's centre. Only the cells inside the frame's view are
// sent, in their own order, so a wider map costs no more to draw. Sprites are looked up on first
// draw, so the atlases may be loaded after the level is built.
#include <string>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace rb::game {

class TerrainRenderer final : public Renderer {
public:
    struct Cell {
        std::string region;   // "terrain/grass/top"
        Vector2 center;       // object-local units
        bool flipX = false;
        bool flipY = false;
    };

    void SetCells(std::vector<Cell> cells);
    const std::vector<Cell>& cells() const { return cells_; }

    std::optional<Rect> WorldBounds() const override;
    void Draw(DrawList& list) const override;

private:
    static constexpr float kStripWidth = 8.0f;  // units: cells are found by vertical strips this wide
    void AppendCell(DrawList& list, size_t i, Vector2 origin, Color tint) const;

    std::vector<Cell> cells_;
    std::optional<Rect> localBounds_;                 // of every cell, padded, object-local
    float stripOrigin_ = 0;                          // object-local x where strip 0 starts
    std::vector<std::vector<uint32_t>> strips_;      // cell indices by strip, ascending
    mutable std::vector<uint32_t> inView_;
    mutable std::vector<SpriteRef> sprites_;
    mutable bool resolved_ = false;
};

}  // namespace rb::game
