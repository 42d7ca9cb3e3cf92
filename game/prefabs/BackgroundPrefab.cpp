#include "game/prefabs/BackgroundPrefab.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Atlas.h"
#include "engine/render/SpriteRenderer.h"
#include "game/level/LoadContext.h"
#include "game/level/PitDepthRenderer.h"
#include "game/level/SkyBody.h"
#include "game/level/TiledMap.h"
#include "game/prefabs/PrefabRegistry.h"

namespace rb::game {
namespace {

constexpr float kSkyMarginUnits = 12.0f;  // sky reaches past the map so the camera never sees its edge
constexpr float kFarHillsDepth = 2.0f;    // world z: farther draws first
constexpr const char* kSortingLayer = "Background";
// A gap is dark from the map's bottom to this far under the ground's top, and fades above.
constexpr float kPitDarkBelowGroundUnits = 1.0f;
constexpr int kPitDepthOrder = 5;  // over every backdrop layer; the terrain's layer draws later

bool IsNamedGround(std::string_view name) {
    return std::equal(name.begin(), name.end(), "ground", "ground" + 6, [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == b;
    });
}

// The rule the terrain builder collides by: a bool `collision`, else the layer named "ground".
bool LayerCollides(const TileLayer& layer) {
    auto it = layer.properties.find("collision");
    if (it != layer.properties.end() && it->second.type == PropertyType::Bool) return it->second.flag;
    return IsNamedGround(layer.name);
}

// The atlas names the morning "day".
std::string AtlasFolder(std::string_view time) { return time == "morning" ? "day" : std::string(time); }

// The part's object is named after its piece ("moon"), its sprite after the full region.
GameObject* AddPart(Scene& scene, GameObject* parent, const std::string& folder, const std::string& piece,
                    Vector3 localPosition, int order, std::optional<Vector2> stretchedSize, bool tiled) {
    const std::string region = folder + piece;
    GameObject* go = scene.CreateObject(piece, parent);
    go->transform().SetLocalPosition(localPosition);
    auto* r = go->AddComponent<SpriteRenderer>();
    r->sprite = AtlasLibrary::Get().FindSprite(region);
    r->sortingLayerName = kSortingLayer;
    r->sortingOrder = order;
    if (stretchedSize) {
        r->drawMode = tiled ? SpriteDrawMode::Tiled : SpriteDrawMode::Stretched;
        r->size = *stretchedSize;
    }
    return go;
}

}  // namespace

float GroundLine(const TiledMap& map) {
    std::vector<const TileLayer*> solid;
    for (const auto& layer : map.tileLayers())
        if (LayerCollides(layer)) solid.push_back(&layer);
    // How many columns stand how high; a pit's column (nothing, or only a low floor) is outvoted.
    std::map<int, int> columnsByHeight;
    for (int col = 0; col < map.width(); ++col) {
        int height = 0;
        for (int row = map.height() - 1; row >= 0; --row) {
            const bool filled = std::any_of(solid.begin(), solid.end(), [&](const TileLayer* l) {
                return col < l->width && row < l->height && l->At(col, row) != 0;
            });
            if (!filled) break;
            ++height;
        }
        if (height > 0) ++columnsByHeight[height];
    }
    int best = 0, bestCount = 0;
    for (const auto& [height, count] : columnsByHeight)
        if (count > bestCount) best = height, bestCount = count;  // ties keep the lower line
    return static_cast<float>(best);
}

bool IsBackgroundTime(std::string_view time) { return time == "morning" || time == "noon" || time == "night"; }

GameObject* BuildBackground(Scene& scene, const TiledMap& map, std::string_view time) {
    const float w = static_cast<float>(map.width()), h = static_cast<float>(map.height());
    const std::string folder = "bg/" + AtlasFolder(time) + "/";
    GameObject* root = scene.CreateObject(kBackgroundClass);
    root->transform().SetPosition({w * 0.5f, 0.0f});
    const float skyW = w + 2 * kSkyMarginUnits, skyH = h + 2 * kSkyMarginUnits;
    AddPart(scene, root, folder, "sky", {0, h * 0.5f, kFarHillsDepth + 1}, 0, Vector2{skyW, skyH}, false);
    if (time == "night") AddPart(scene, root, folder, "stars", {0, h * 0.75f, kFarHillsDepth + 1}, 1, Vector2{skyW, h * 0.5f}, true);
    // It keeps its place on screen, clear of the HUD; this spot only holds until the camera is up.
    AddPart(scene, root, folder, time == "night" ? "moon" : "sun", {w * 0.25f, h * 0.8f, kFarHillsDepth}, 2, std::nullopt, false)
        ->AddComponent<SkyBody>();
    // Hills stand on the ground's line, so they show over the terrain and never inside a pit.
    const float ground = GroundLine(map);
    // A strip tiles across only: any taller, a second row's foot would show over its crest.
    auto hills = [&](const char* piece, float z, int order, float fallbackHeight) {
        auto* r = AddPart(scene, root, folder, piece, {0, ground, z}, order, Vector2{skyW, fallbackHeight}, true)
                      ->GetComponent<SpriteRenderer>();
        if (r->sprite) r->size.y = r->sprite->WorldSize().y;
    };
    hills("hills_far", kFarHillsDepth, 3, 2.4f);
    hills("hills_near", kFarHillsDepth - 1, 4, 2.0f);
    if (ground > 0) {
        GameObject* depth = scene.CreateObject("pit_depth", root);
        depth->transform().SetLocalPosition({0, 0, kFarHillsDepth - 2});
        auto* r = depth->AddComponent<PitDepthRenderer>();
        r->sortingLayerName = kSortingLayer;
        r->sortingOrder = kPitDepthOrder;
        r->fadeUnits = kPitDarkBelowGroundUnits;
        // From past the map's bottom (a falling ball is still seen going down) to the ground's top.
        r->band = Rect{-skyW * 0.5f, -kSkyMarginUnits, skyW, kSkyMarginUnits + ground};
    }
    return root;
}

void RegisterBackgroundPrefab(PrefabRegistry& registry) {
    registry.Register(kBackgroundClass, {{"time", PropertyKind::String}},
                      [](Scene& scene, const MapObject& o, LoadContext& ctx) -> GameObject* {
                          const std::string time = ctx.GetString(o, "time", kDefaultBackground);
                          if (!IsBackgroundTime(time)) {
                              ctx.Fail(o, "time", "is '" + time + "'; use morning, noon or night");
                              return nullptr;
                          }
                          return BuildBackground(scene, ctx.map(), time);
                      });
}

}  // namespace rb::game
