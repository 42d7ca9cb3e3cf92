#include "game/level/TerrainRenderer.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/Atlas.h"
#include "engine/render/DrawList.h"

namespace rb::game {

void TerrainRenderer::SetCells(std::vector<Cell> cells) {
    cells_ = std::move(cells);
    sprites_.clear();
    resolved_ = false;
}

std::optional<Rect> TerrainRenderer::WorldBounds() const {
    if (cells_.empty()) return std::nullopt;
    // Cells are one unit; a region may reach a little past its cell, so pad by half a unit.
    float minX = cells_[0].center.x, maxX = minX, minY = cells_[0].center.y, maxY = minY;
    for (const auto& c : cells_) {
        minX = std::min(minX, c.center.x);
        maxX = std::max(maxX, c.center.x);
        minY = std::min(minY, c.center.y);
        maxY = std::max(maxY, c.center.y);
    }
    const Vector2 origin = transform().Position();
    return Rect{origin.x + minX - 1.0f, origin.y + minY - 1.0f, maxX - minX + 2.0f, maxY - minY + 2.0f};
}

void TerrainRenderer::Draw(DrawList& list) const {
    if (!resolved_) {
        sprites_.clear();
        for (const auto& c : cells_) sprites_.push_back(AtlasLibrary::Get().FindSprite(c.region));
        resolved_ = true;
    }
    const Vector2 origin = transform().Position();
    const Color tint = Tint(Color::white());
    for (size_t i = 0; i < cells_.size(); ++i) {
        const SpriteRef& s = sprites_[i];
        if (!s || !s->texture) continue;
        const Vector2 size = s->WorldSize();
        const Vector2 at = origin + cells_[i].center;
        // A mirrored cell mirrors the pivot too, so the piece stays inside its cell.
        const float px = cells_[i].flipX ? 1.0f - s->pivot.x : s->pivot.x;
        const float py = cells_[i].flipY ? 1.0f - s->pivot.y : s->pivot.y;
        list.AddSprite(*s, Rect{at.x - px * size.x, at.y - py * size.y, size.x, size.y}, tint, cells_[i].flipX,
                       cells_[i].flipY);
    }
}

}  // namespace rb::game
