/*
 * Turns a list of objects given as JSON text into a loaded level that a test can run and inspect.
 * MapObjectJson writes one object, PropMap wraps the objects in a whole map, and PropScene saves
 * that map to a temporary file, loads it into its LevelScene and runs one frame. Tests then find
 * their props by the ids they gave them.
 */
#pragma once
// A level scene for the physics props: the level fixture's floor and ball, plus props placed
// from a small Tiled map through the game's own prefabs, so contacts run through the relays
// the shipped levels use. Positions are world units (x, y of the object's bottom-left corner).
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "game/level/LevelLoader.h"
#include "game/prefabs/MarkerPrefabs.h"
#include "game/prefabs/PrefabRegistry.h"
#include "game/prefabs/PropPrefabs.h"
#include "tests/game/level/GamePlayControllerFixture.h"

namespace playtest {

// Used both for the map's height and for flipping y, which have to agree.
inline constexpr int kMapHeightTiles = 40;
inline constexpr float kTile = 64;

// A property as Tiled writes it: {"name", "type", value-as-json}.
struct Prop {
    // The value goes into the map unchanged, so a string needs its own quotation marks.
    std::string name, type, value;
};

// Tiled measures y downwards from the top and places a rectangle by its top edge. An object at y 2
// with height 1 therefore gets (40 - 2 - 1) * 64 = 2368. With no width and no height it becomes a
// point.
inline std::string MapObjectJson(int id, const std::string& type, float x, float y, float w, float h,
                                 const std::vector<Prop>& props = {}) {
    std::string s = "{\"id\": " + std::to_string(id) + ", \"name\": \"o" + std::to_string(id) + "\", \"type\": \"" +
                    type + "\", \"x\": " + std::to_string(x * kTile) +
                    ", \"y\": " + std::to_string((static_cast<float>(kMapHeightTiles) - y - h) * kTile) +
                    ", \"width\": " + std::to_string(w * kTile) + ", \"height\": " + std::to_string(h * kTile);
    if (w == 0 && h == 0) s += ", \"point\": true";
    if (!props.empty()) {
        s += ", \"properties\": [";
        for (size_t i = 0; i < props.size(); ++i)
            s += std::string(i ? ", " : "") + "{\"name\": \"" + props[i].name + "\", \"type\": \"" + props[i].type +
                 "\", \"value\": " + props[i].value + "}";
        s += "]";
    }
    return s + "}";
}

// The start marker takes id 999, so objects must use other ids. Text in mapProperties follows a
// finished entry and must begin with a comma.
inline std::string PropMap(const std::vector<std::string>& objects, const std::string& mapProperties = "") {
    std::string list = MapObjectJson(999, "StartLevel", 1, 1, 0, 0);
    for (const auto& o : objects) list += ", " + o;
    return R"({"type": "map", "version": "1.10", "orientation": "orthogonal", "infinite": false,
  "width": 60, "height": )" + std::to_string(kMapHeightTiles) +
           R"(, "tilewidth": 64, "tileheight": 64, "tilesets": [])" + mapProperties +
           R"(, "layers": [{"type": "objectgroup", "name": "objects", "objects": [)" + list + "]}]}";
}

struct PropScene {
    LevelScene level;
    LevelLoadResult result;

    explicit PropScene(const std::vector<std::string>& objects, bool withBall = true, const std::string& mapProperties = "")
        : level({.withBall = withBall}) {
        PrefabRegistry registry;
        RegisterMarkerPrefabs(registry);
        RegisterPropPrefabs(registry);
        // The process id keeps test processes running side by side from sharing a file.
        const auto path = std::filesystem::temp_directory_path() / ("rb_props_" + std::to_string(::getpid()) + ".tmj");
        // The unnamed stream closes at the end of this statement, so the file is complete before
        // it is loaded.
        std::ofstream(path, std::ios::binary) << PropMap(objects, mapProperties);
        result = LevelLoader::Load(*level.scene, path.string(), registry);
        std::filesystem::remove(path);
        level.engine.RunFrames(1);
    }
    // An unknown id gives null, which Get passes on.
    GameObject* Object(int id) { return result.objectsById.count(id) ? result.objectsById[id].Get() : nullptr; }
    template <class T>
    T* Get(int id) {
        GameObject* go = Object(id);
        return go ? go->GetComponent<T>() : nullptr;
    }
    GameObject* ball() { return level.ballObj; }
    // This, ballAt and PlaceBall use the ball unchecked and need a scene built with one.
    Rigidbody2D* body() { return level.ballObj->GetComponent<Rigidbody2D>(); }
    Vector3 ballAt() { return level.ballObj->transform().Position(); }
    void PlaceBall(Vector2 at, Vector2 velocity = {}) {
        level.ballObj->transform().SetPosition({at.x, at.y, 0});
        // Also clears the old speed when no velocity is given.
        body()->SetVelocity(velocity);
    }
    void Run(double seconds) { level.Run(seconds); }
};

}  // namespace playtest
