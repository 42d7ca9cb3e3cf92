#include "game/prefabs/BackgroundPrefab.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Atlas.h"
#include "engine/render/SpriteRenderer.h"
#include "game/level/LoadContext.h"
#include "game/level/SkyBody.h"
#include "game/level/TiledMap.h"
#include "game/prefabs/PrefabRegistry.h"

namespace rb::game {
namespace {

constexpr float kSkyMarginUnits = 12.0f;  // sky reaches past the map so the camera never sees its edge
constexpr float kFarHillsDepth = 2.0f;    // world z: farther draws first
constexpr const char* kSortingLayer = "Background";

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
    AddPart(scene, root, folder, "hills_far", {0, 0, kFarHillsDepth}, 3, Vector2{skyW, 2.56f}, true);
    AddPart(scene, root, folder, "hills_near", {0, 0, kFarHillsDepth - 1}, 4, Vector2{skyW, 2.0f}, true);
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
