#pragma once
// Draws a whole tile layer of terrain in one renderer: one atlas region per cell, placed by the
// region's own size and pivot at the cell's centre. Sprites are looked up on first draw, so the
// atlases may be loaded after the level is built.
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
    std::vector<Cell> cells_;
    mutable std::vector<SpriteRef> sprites_;
    mutable bool resolved_ = false;
};

}  // namespace rb::game
