/*
 * Builds the level's plain points. Both factories go through one helper that creates the object,
 * moves it to the centre of its map shape and copies its turn, and neither adds a component.
 */
#include "game/prefabs/MarkerPrefabs.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/level/LoadContext.h"
#include "game/level/TiledMap.h"
#include "game/prefabs/PrefabRegistry.h"

namespace rb::game {
namespace {

GameObject* PlaceAt(Scene& scene, const MapObject& o, LoadContext& ctx, const char* defaultName) {
    GameObject* go = scene.CreateObject(o.name.empty() ? defaultName : o.name);
    go->transform().SetPosition(ctx.map().WorldCenter(o));
    go->transform().SetEulerAngles({0, 0, TiledMap::WorldRotation(o)});
    return go;
}

}  // namespace

void RegisterMarkerPrefabs(PrefabRegistry& registry) {
    registry.Register(kStartLevelClass, {}, [](Scene& scene, const MapObject& o, LoadContext& ctx) {
        return PlaceAt(scene, o, ctx, kStartLevelClass);
    });
    registry.Register(kMarkerClass, {{"tag", PropertyKind::String}}, [](Scene& scene, const MapObject& o, LoadContext& ctx) {
        GameObject* go = PlaceAt(scene, o, ctx, kMarkerClass);
        // An empty result leaves the object's tag as CreateObject made it, instead of overwriting
        // it with an empty string.
        if (std::string tag = ctx.GetString(o, "tag"); !tag.empty()) go->tag = tag;
        return go;
    });
}

}  // namespace rb::game
