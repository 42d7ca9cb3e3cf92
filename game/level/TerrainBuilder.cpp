/*
 * Turns tile layers into drawn cells and merged ground boxes in two passes. The first works out
 * the piece and collision band of each tile id in use, so a bad tile is reported before the scene
 * is touched. The second creates one root with a view or a ground object per layer, looking the
 * ids up in that table. An error in the second pass destroys the root, so a failed build returns
 * only its message.
 */
#include "game/level/TerrainBuilder.h"

#include <algorithm>
#include <cctype>
#include <map>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/PhysicsSettings.h"
#include "game/level/TerrainColliders.h"
#include "game/level/TerrainRenderer.h"
#include "game/level/TiledMap.h"

namespace rb::game {
namespace {

constexpr const char* kThemes[] = {"grass", "stone", "ice", "sand"};
constexpr const char* kGroundLayerName = "Ground";
constexpr int kTerrainSortingOrder = -10;  // under the level's objects, over the backdrop

// The casts matter: std::tolower is undefined for a negative char, which a non-ASCII layer name
// can contain.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// The pointer leads into the map's own properties, so it is good only while the map lives
// unchanged.
const MapProperty* FindProp(const PropertyMap& props, std::string_view name) {
    auto it = props.find(name);
    return it == props.end() ? nullptr : &it->second;
}

// What one tile id means for the terrain, worked out once per id.
struct TileMeaning {
    std::string piece;
    // Empty for a tile that is drawn but never collides.
    std::optional<CollisionBand> band;
};

// Gives the number within the tileset as well as the global id: id 5 in a tileset whose first id
// is 1 is tile 4.
std::string DescribeTile(const TiledMap& map, uint32_t gid) {
    const Tileset* ts = map.TilesetFor(gid);
    return "tile id " + std::to_string(gid) + " (tileset '" + (ts ? ts->name : std::string("?")) + "' tile " +
           std::to_string(ts ? gid - ts->firstGid : 0) + ")";
}

// Fills `out` from the tile's class and properties, or returns false with `error` naming the map
// and tile. A piece name is required even if the tile only serves a hidden layer.
bool Meaning(const TiledMap& map, uint32_t gid, TileMeaning& out, std::string& error) {
    const TilesetTile* tile = map.TileFor(gid);
    if (tile) {
        out.piece = tile->className;
        if (const MapProperty* p = FindProp(tile->properties, "piece"); p && p->type == PropertyType::String) out.piece = p->text;
    }
    if (out.piece.empty()) {
        error = map.path() + ": " + DescribeTile(map, gid) + " has no class naming its terrain piece";
        return false;
    }
    CollisionBand band;
    bool collides = true;
    if (tile) {
        // A missing property counts as success and leaves the value alone, so the band from the
        // rectangles or the default stands. Only a property of the wrong type fails.
        auto number = [&](const char* name, float& value) {
            const MapProperty* p = FindProp(tile->properties, name);
            if (!p) return true;
            if (p->type != PropertyType::Float && p->type != PropertyType::Int) {
                error = map.path() + ": " + DescribeTile(map, gid) + ": property '" + name + "' is not a number";
                return false;
            }
            value = static_cast<float>(p->number);
            return true;
        };
        if (!tile->collisionRects.empty()) {
            const Tileset* ts = map.TilesetFor(gid);
            const float cellPx = static_cast<float>(ts->tileHeight);
            float minY = tile->collisionRects[0].y, maxY = minY + tile->collisionRects[0].height;
            for (const Rect& r : tile->collisionRects) {
                minY = std::min(minY, r.y);
                maxY = std::max(maxY, r.y + r.height);
            }
            // Tiled's y runs down from the tile's top; bands run up from its bottom.
            band.bottom = std::clamp(1.0f - maxY / cellPx, 0.0f, 1.0f);
            // With 64 px cells, a rectangle at y 16 and 48 high spans 16 to 64, giving bottom 1 -
            // 64/64 = 0 and top 1 - 16/64 = 0.75. Parts outside the tile are cut off by the clamp.
            band.top = std::clamp(1.0f - minY / cellPx, 0.0f, 1.0f);
        }
        // Read after the rectangles so that these numbers override them, each edge on its own.
        if (!number("collisionBottom", band.bottom) || !number("collisionTop", band.top)) return false;
        if (const MapProperty* p = FindProp(tile->properties, "collision")) {
            if (p->type != PropertyType::Bool) {
                error = map.path() + ": " + DescribeTile(map, gid) + ": property 'collision' is not a bool";
                return false;
            }
            collides = p->flag;
        }
    }
    // Checked even when `collision` is false. A rectangle of no height, or one wholly outside the
    // tile, also ends here because its edges coincide.
    if (band.bottom < 0 || band.top > 1 || band.bottom >= band.top) {
        error = map.path() + ": " + DescribeTile(map, gid) + ": collisionBottom/collisionTop must satisfy 0 <= bottom < top <= 1";
        return false;
    }
    if (collides) out.band = band;
    return true;
}

}  // namespace

// The match is exact, case included. Build does not call this, so an unknown theme has to be
// turned away by the caller.
bool TerrainBuilder::IsTheme(std::string_view theme) {
    return std::any_of(std::begin(kThemes), std::end(kThemes), [&](const char* t) { return theme == t; });
}

TerrainBuilder::Result TerrainBuilder::Build(Scene& scene, const TiledMap& map, std::string_view theme) {
    Result result;
    // Shared by all layers. Id 0 is an empty cell and gets no entry.
    std::map<uint32_t, TileMeaning> meanings;
    for (const auto& layer : map.tileLayers())
        for (uint32_t gid : layer.gids)
            if (gid && !meanings.count(gid)) {
                TileMeaning m;
                if (!Meaning(map, gid, m, result.error)) return result;
                meanings.emplace(gid, std::move(m));
            }

    int groundLayer = PhysicsSettings::Global().NameToLayer(kGroundLayerName);
    if (groundLayer < 0) {
        Log::Warn(std::string("Terrain: no physics layer named '") + kGroundLayerName + "'; ground colliders use layer 0");
        groundLayer = 0;
    }

    GameObject* root = scene.CreateObject("Terrain");
    // Counts visible layers only, so later ones draw over earlier ones: -10, -9 and so on. An
    // eleventh would reach order 0.
    int order = 0;
    for (const auto& layer : map.tileLayers()) {
        bool collides = EqualsIgnoreCase(layer.name, "ground");
        if (const MapProperty* p = FindProp(layer.properties, "collision")) {
            if (p->type != PropertyType::Bool) {
                result.error = map.path() + ": layer '" + layer.name + "': property 'collision' is not a bool";
                scene.DestroyImmediate(root);
                return result;
            }
            collides = p->flag;
        }
        // Drawing and colliding are decided separately: a hidden layer can still supply ground.
        if (layer.visible) {
            std::vector<TerrainRenderer::Cell> cells;
            for (int row = 0; row < layer.height; ++row)
                for (int col = 0; col < layer.width; ++col)
                    if (uint32_t gid = layer.At(col, row)) {
                        const uint8_t flips = layer.FlipsAt(col, row);
                        // Cells are one unit wide and placed by their centres. Map rows run
                        // downwards and the scene's y upwards, so in a layer 10 high row 0 lies at
                        // y 9.5 and row 9 at 0.5.
                        cells.push_back({"terrain/" + std::string(theme) + "/" + meanings[gid].piece,
                                         Vector2{static_cast<float>(col) + 0.5f,
                                                 static_cast<float>(layer.height - 1 - row) + 0.5f},
                                         (flips & kFlipX) != 0, (flips & kFlipY) != 0});
                    }
            GameObject* view = scene.CreateObject("Tiles: " + layer.name, root);
            auto* renderer = view->AddComponent<TerrainRenderer>();
            renderer->sortingOrder = kTerrainSortingOrder + order++;
            renderer->SetCells(std::move(cells));
        }
        if (collides) {
            auto boxes = MergeTerrainBoxes(layer, [&](uint32_t gid) { return meanings[gid].band; });
            GameObject* ground = scene.CreateObject("Ground: " + layer.name, root);
            ground->SetLayer(groundLayer);
            for (const Rect& r : boxes) {
                auto* box = ground->AddComponent<BoxCollider2D>();
                // A box's offset is its centre, while the merged rectangle starts at its corner: x
                // 3 and width 4 give an offset of 5.
                box->SetSize({r.width, r.height});
                box->SetOffset({r.x + r.width * 0.5f, r.y + r.height * 0.5f});
            }
            result.colliderCount += static_cast<int>(boxes.size());
        }
    }
    // Set last, so the root stays null on each failing return.
    result.root = root;
    return result;
}

}  // namespace rb::game
