#pragma once
// A one-layer map around a start, loaded into a small level scene through a registry of the
// prefabs a test names, for prefab tests that read what a map built.
#include <functional>
#include <string>

#include "game/level/LevelLoader.h"
#include "game/prefabs/MarkerPrefabs.h"
#include "game/prefabs/PrefabRegistry.h"
#include "tests/game/level/GamePlayControllerFixture.h"
#include "tests/game/level/LevelTestSupport.h"

namespace playtest {

// A map of width x 4 tiles of 64 px whose object layer holds the start and then `objects`.
inline std::string PrefabMap(const std::string& objects, int width = 10) {
    return R"({"type": "map", "version": "1.10", "orientation": "orthogonal", "infinite": false,
  "width": )" + std::to_string(width) +
           R"(, "height": 4, "tilewidth": 64, "tileheight": 64, "tilesets": [],
  "layers": [{"type": "objectgroup", "name": "objects", "objects": [
    {"id": 99, "name": "start", "type": "StartLevel", "x": 0, "y": 192, "point": true},)" +
           objects + "]}]}";
}

struct LoadedMap {
    LevelScene scene{{.withBall = false}};
    LevelLoadResult result;
    GameObject* Object(int id) { return result.objectsById.count(id) ? result.objectsById[id].Get() : nullptr; }

    // Registers the markers and what `add` registers, then loads the map.
    void Load(const std::function<void(PrefabRegistry&)>& add, const std::string& objects, const char* tag,
              int width = 10) {
        PrefabRegistry registry;
        RegisterMarkerPrefabs(registry);
        add(registry);
        rb::game::test::ScratchDir dir(tag);
        result = LevelLoader::Load(*scene.scene, dir.Write("level.tmj", PrefabMap(objects, width)), registry);
    }
};

}  // namespace playtest
