/*
 * Turns a Tiled map into a scene in two passes: map properties and placed objects are checked
 * first, then terrain, backdrop and objects are built and the links between them resolved. Load
 * reads the map, remembers which roots the scene already had, and hands over to Build. Build may
 * stop halfway and leave objects behind, and Load then destroys the new roots and returns a result
 * that holds just the error. A LoadContext carries built objects, pending links and the first
 * fault through the second pass. The folder and counting functions at the end work from file names
 * alone and open no map.
 */
#include "game/level/LevelLoader.h"

#include <algorithm>
#include <cstdlib>
#include <regex>
#include <set>

#include "engine/core/AssetFiles.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/level/LoadContext.h"
#include "game/level/TerrainBuilder.h"
#include "game/level/TiledMap.h"
#include "game/prefabs/BackgroundPrefab.h"
#include "game/prefabs/MarkerPrefabs.h"
#include "game/prefabs/PrefabRegistry.h"

namespace rb::game {
namespace {

// Whether a property written in the map can fill what the prefab declared.
bool Fits(PropertyKind want, PropertyType have) {
    // An int also fits a Float, because a designer may write 2 for 2.0 and LoadContext::GetFloat
    // reads both types. The reverse is refused, since GetInt would give its fallback for a float.
    // An event list is plain text here; its calls are parsed after the objects are built.
    switch (want) {
        case PropertyKind::String: return have == PropertyType::String;
        case PropertyKind::EventList: return have == PropertyType::String;
        case PropertyKind::Int: return have == PropertyType::Int;
        case PropertyKind::Float: return have == PropertyType::Float || have == PropertyType::Int;
        case PropertyKind::Bool: return have == PropertyType::Bool;
        case PropertyKind::Color: return have == PropertyType::Color;
        case PropertyKind::Object: return have == PropertyType::Object;
        case PropertyKind::File: return have == PropertyType::File;
    }
    return false;
}

// An absent property gives the fallback and leaves `error` alone. A wrong type gives an empty
// string and sets `error`, so callers must look at the error before using the text.
std::string MapText(const TiledMap& map, const char* name, const char* fallback, std::string& error) {
    auto it = map.properties().find(name);
    if (it == map.properties().end()) return fallback;
    if (it->second.type != PropertyType::String) {
        error = map.path() + ": map property '" + name + "' is not a string";
        return {};
    }
    return it->second.text;
}

// A bool map property; absent gives false, another type is an error.
bool MapFlag(const TiledMap& map, const char* name, std::string& error) {
    auto it = map.properties().find(name);
    if (it == map.properties().end()) return false;
    if (it->second.type != PropertyType::Bool) {
        error = map.path() + ": map property '" + name + "' is not a bool";
        return false;
    }
    return it->second.flag;
}

// Everything about an object that can be checked before anything is built.
bool CheckObject(const TiledMap& map, const MapObject& o, const PrefabInfo* info, LoadContext& ctx) {
    if (o.className.empty()) {
        ctx.Fail(o, "", "has no class; set its class to a prefab name");
        return false;
    }
    if (!info) {
        ctx.Fail(o, "", "has unknown class '" + o.className + "'");
        return false;
    }
    for (const auto& spec : info->properties) {
        const MapProperty* p = o.Find(spec.name);
        if (!p) {
            if (spec.required) {
                ctx.Fail(o, spec.name, std::string("is missing (") + PropertyKindName(spec.kind) + ")");
                return false;
            }
            continue;
        }
        if (!Fits(spec.kind, p->type)) {
            ctx.Fail(o, spec.name, std::string("is ") + PropertyTypeName(p->type) + ", expected " + PropertyKindName(spec.kind));
            return false;
        }
        // Id 0 means the property points at nothing and passes. Another id must be on the map,
        // though its object need not be built yet.
        if (spec.kind == PropertyKind::Object && p->integer != 0 && !map.FindObject(static_cast<int>(p->integer))) {
            ctx.Fail(o, spec.name, "refers to object " + std::to_string(p->integer) + ", which is not on this map");
            return false;
        }
    }
    // An undeclared property earns a warning and the load goes on, while a missing required one or
    // a wrong type stops it.
    for (const auto& [name, value] : o.properties)
        if (!info->FindProperty(name))
            Log::Warn(ctx.Where(o) + ": property '" + name + "' is not read by " + info->className + " (misspelt?)");
    return true;
}

// Failure is reported through `result.error` alone. Objects made before the fault stay in the
// scene, so the caller has to remove them.
LevelLoadResult Build(Scene& scene, const TiledMap& map, const PrefabRegistry& registry) {
    LevelLoadResult result;
    LoadContext ctx(scene, map);
    result.bounds = {0, 0, static_cast<float>(map.width()), static_cast<float>(map.height())};

    const std::string theme = MapText(map, "terrain", LevelLoader::kDefaultTerrain, result.error);
    // Tested before the theme is judged; otherwise the empty text from a wrong type would be
    // refused as an unknown theme and replace the real message.
    if (!result.ok()) return result;
    if (!TerrainBuilder::IsTheme(theme)) {
        result.error = map.path() + ": map property 'terrain' is '" + theme + "'; use grass, stone, ice or sand";
        return result;
    }
    const std::string time = MapText(map, "background", kDefaultBackground, result.error);
    if (!result.ok()) return result;
    if (!IsBackgroundTime(time)) {
        result.error = map.path() + ": map property 'background' is '" + time + "'; use morning, noon or night";
        return result;
    }
    result.jetpack = MapFlag(map, "jetpack", result.error);
    if (!result.ok()) return result;

    // Check every object first: a fault found now costs nothing to undo.
    const auto objects = map.AllObjects();
    const MapObject* start = nullptr;
    bool placedBackground = false;
    for (const MapObject* o : objects) {
        const PrefabInfo* info = registry.Find(o->className);
        if (!CheckObject(map, *o, info, ctx)) {
            result.error = ctx.error();
            return result;
        }
        // `info` is not null here, because CheckObject refuses an object whose class the registry
        // doesn't know.
        if (info->className == kStartLevelClass) {
            if (start) {
                ctx.Fail(*o, "", "is a second StartLevel (the first is " + start->Describe() + ")");
                result.error = ctx.error();
                return result;
            }
            start = o;
        }
        placedBackground = placedBackground || info->className == kBackgroundClass;
    }
    if (!start) {
        result.error = map.path() + ": no object of class StartLevel; place one where the ball begins";
        return result;
    }

    auto terrain = TerrainBuilder::Build(scene, map, theme);
    if (!terrain.root) {
        result.error = terrain.error;
        return result;
    }
    result.terrain = terrain.root;
    result.terrainColliderCount = terrain.colliderCount;
    // The default backdrop is made just when the map places none of its own, so the two don't
    // overlap.
    if (!placedBackground) result.background = BuildBackground(scene, map, time);

    for (const MapObject* o : objects) {
        const PrefabInfo* info = registry.Find(o->className);
        GameObject* go = info->factory(scene, *o, ctx);
        // Looked at before `go`, since a factory may report a fault and still return an object,
        // which must not be registered.
        if (ctx.failed()) break;
        if (!go) {
            ctx.Fail(*o, "", "built nothing");
            break;
        }
        // A hidden object is still built and registered, so references and events can target it
        // and switch it on later.
        if (!o->visible) go->SetActive(false);
        // ResolvePending finds targets by this id, so an object that isn't recorded here can't be
        // linked to.
        ctx.SetBuilt(o->id, go);
        result.objectsById[o->id] = go;
        if (o == start) result.startLevel = go;
        if (info->className == kBackgroundClass) result.background = go;
    }
    // Runs after the loop because an object may refer to one that comes later in the map.
    if (!ctx.failed()) ctx.ResolvePending();
    if (ctx.failed()) result.error = ctx.error();
    return result;
}

}  // namespace

LevelLoadResult LevelLoader::Load(Scene& scene, const std::string& path) { return Load(scene, path, PrefabRegistry::Game()); }

LevelLoadResult LevelLoader::Load(Scene& scene, const std::string& path, const PrefabRegistry& registry) {
    LevelLoadResult result;
    std::string error;
    std::optional<TiledMap> map = TiledMap::LoadFile(path, error);
    if (!map) {
        result.error = error;
    } else {
        // Whatever a failed build left behind goes: the roots that were not there before.
        std::set<const GameObject*> before;
        // These pointers are just compared with the roots found after the build, never followed.
        for (const auto& r : scene.roots()) before.insert(r.get());
        result = Build(scene, *map, registry);
        if (!result.ok()) {
            // The new roots are gathered first, so that DestroyImmediate doesn't run while the
            // scene's root list is being walked.
            std::vector<GameObject*> made;
            for (const auto& r : scene.roots())
                if (!before.count(r.get())) made.push_back(r.get());
            for (GameObject* go : made) scene.DestroyImmediate(go);
            // Starting from a fresh result drops the bounds, flags and references of the abandoned
            // level, leaving the message.
            LevelLoadResult failed;
            failed.error = result.error;
            result = std::move(failed);
        }
    }
    if (!result.ok()) Log::Error("Level load failed: " + result.error);
    return result;
}

// A variable that is set but empty counts as not set, and the content folder is used.
std::string LevelLoader::LevelFolder() {
    // The level bot proves maps kept outside content/ as numbered levels of the game's own executable.
    if (const char* env = std::getenv("ROLLBOUND_LEVELS_DIR"); env && *env) return env;
    return AssetFiles::ContentPath("levels");
}

std::string LevelLoader::LevelPath(int level, const std::string& folder) {
    return folder + "/level_" + std::to_string(level) + ".tmj";
}

int CountShippedLevels(const std::string& folder) {
    const std::vector<std::string> names = AssetFiles::List(folder, ".tmj");
    auto has = [&names](int level) {
        // Binary search needs the names in ascending string order, where level_10.tmj comes before
        // level_2.tmj. Sorting them by number would make it miss files.
        return std::binary_search(names.begin(), names.end(), "level_" + std::to_string(level) + ".tmj");
    };
    // With level_1, level_2 and level_4 present the count stops at 2, and level_4 is reported
    // below.
    int count = 0;
    while (has(count + 1)) ++count;
    // Report maps that the count leaves out, so a gap in the numbering is not silent.
    static const std::regex levelName(R"(level_(\d+)\.tmj)");
    for (const std::string& name : names) {
        std::smatch m;
        // The length test comes first: a number of more than six digits is reported without
        // reaching std::stoi, which throws when the value doesn't fit an int.
        if (std::regex_match(name, m, levelName) && (m[1].str().size() > 6 || std::stoi(m[1].str()) > count))
            Log::Warn("Levels: " + name + " follows a missing level and is not counted (levels 1.." +
                      std::to_string(count) + " ship)");
    }
    return count;
}

}  // namespace rb::game
