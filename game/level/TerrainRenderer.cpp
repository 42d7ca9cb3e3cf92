#include "game/level/TerrainRenderer.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/Atlas.h"
#include "engine/render/DrawList.h"

namespace rb::game {

namespace {
// Cells are one unit; a region may reach a little past its cell.
constexpr float kCellReach = 1.0f;  // units from a cell's centre
}  // namespace

void TerrainRenderer::SetCells(std::vector<Cell> cells) {
    cells_ = std::move(cells);
    sprites_.clear();
    resolved_ = false;
    strips_.clear();
    localBounds_.reset();
    if (cells_.empty()) return;
    float minX = cells_[0].center.x, maxX = minX, minY = cells_[0].center.y, maxY = minY;
    for (const auto& c : cells_) {
        minX = std::min(minX, c.center.x);
        maxX = std::max(maxX, c.center.x);
        minY = std::min(minY, c.center.y);
        maxY = std::max(maxY, c.center.y);
    }
    localBounds_ = Rect{minX - kCellReach, minY - kCellReach, maxX - minX + 2 * kCellReach, maxY - minY + 2 * kCellReach};
    stripOrigin_ = minX;
    strips_.resize(static_cast<size_t>((maxX - minX) / kStripWidth) + 1);
    for (size_t i = 0; i < cells_.size(); ++i)
        strips_[static_cast<size_t>((cells_[i].center.x - minX) / kStripWidth)].push_back(static_cast<uint32_t>(i));
}

std::optional<Rect> TerrainRenderer::WorldBounds() const {
    if (!localBounds_) return std::nullopt;
    const Vector2 origin = transform().Position();
    return Rect{origin.x + localBounds_->x, origin.y + localBounds_->y, localBounds_->width, localBounds_->height};
}

void TerrainRenderer::AppendCell(DrawList& list, size_t i, Vector2 origin, Color tint) const {
    const SpriteRef& s = sprites_[i];
    if (!s || !s->texture) return;
    const Vector2 size = s->WorldSize();
    const Vector2 at = origin + cells_[i].center;
    // A mirrored cell mirrors the pivot too, so the piece stays inside its cell.
    const float px = cells_[i].flipX ? 1.0f - s->pivot.x : s->pivot.x;
    const float py = cells_[i].flipY ? 1.0f - s->pivot.y : s->pivot.y;
    list.AddSprite(*s, Rect{at.x - px * size.x, at.y - py * size.y, size.x, size.y}, tint, cells_[i].flipX,
                   cells_[i].flipY);
}

void TerrainRenderer::Draw(DrawList& list) const {
    if (!resolved_) {
        sprites_.clear();
        for (const auto& c : cells_) sprites_.push_back(AtlasLibrary::Get().FindSprite(c.region));
        resolved_ = true;
    }
    const Vector2 origin = transform().Position();
    const Color tint = Tint(Color::white());
    const std::optional<Rect>& cull = list.cullRect();
    if (!cull || strips_.empty()) {
        for (size_t i = 0; i < cells_.size(); ++i) AppendCell(list, i, origin, tint);
        return;
    }
    // The view in object-local units, grown by how far a cell's picture may reach.
    const float x0 = cull->x - origin.x - kCellReach, x1 = cull->x + cull->width - origin.x + kCellReach;
    const float y0 = cull->y - origin.y - kCellReach, y1 = cull->y + cull->height - origin.y + kCellReach;
    const float last = static_cast<float>(strips_.size() - 1);
    const auto first = static_cast<size_t>(std::clamp((x0 - stripOrigin_) / kStripWidth, 0.0f, last));
    const auto end = static_cast<size_t>(std::clamp((x1 - stripOrigin_) / kStripWidth, 0.0f, last)) + 1;
    inView_.clear();
    for (size_t k = first; k < end; ++k)
        for (uint32_t i : strips_[k]) {
            const Vector2 c = cells_[i].center;
            if (c.x >= x0 && c.x <= x1 && c.y >= y0 && c.y <= y1) inView_.push_back(i);
        }
    // Cells overlap a little at their edges: they are sent in the map's order, as without culling.
    std::sort(inView_.begin(), inView_.end());
    for (uint32_t i : inView_) AppendCell(list, i, origin, tint);
}

}  // namespace rb::game
