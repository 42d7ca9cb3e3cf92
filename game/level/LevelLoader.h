#pragma once
// Builds a level scene from its Tiled map: terrain, backdrop and every placed object through the
// prefab registry. Either the whole level is built, or nothing of it stays in the scene and the
// result holds one message naming the file, the object and the property at fault.
//
// Map properties: `terrain` (grass, stone, ice or sand; default grass) picks the tile art,
// `background` (morning, noon or night; default morning) the backdrop, and bool `jetpack`
// (default false) makes the level one flown with the jetpack from start to end.
#include <map>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace rb {
class GameObject;
class Scene;
}

namespace rb::game {

class PrefabRegistry;

struct LevelLoadResult {
    std::string error;  // empty when the level was built
    bool ok() const { return error.empty(); }

    WeakRef<GameObject> startLevel;
    WeakRef<GameObject> terrain;
    WeakRef<GameObject> background;
    std::map<int, WeakRef<GameObject>> objectsById;  // by map object id
    Rect bounds;  // the map's extent in world units, from the origin at its bottom-left corner
    int terrainColliderCount = 0;
    bool jetpack = false;  // the map's `jetpack` property
};

class LevelLoader {
public:
    static constexpr const char* kDefaultTerrain = "grass";

    // Loads with the game's registry; logs the error line when it fails.
    static LevelLoadResult Load(Scene& scene, const std::string& path);
    static LevelLoadResult Load(Scene& scene, const std::string& path, const PrefabRegistry& registry);

    // content/levels (or the folder in ROLLBOUND_LEVELS_DIR), and the map of level n in it
    // ("level_<n>.tmj").
    static std::string LevelFolder();
    static std::string LevelPath(int level, const std::string& folder = LevelFolder());
};

// How many levels ship: level_1.tmj, level_2.tmj, ... counted up to the first one missing (a
// level after a gap could never be reached, so it is reported and left out).
int CountShippedLevels(const std::string& folder = LevelLoader::LevelFolder());

}  // namespace rb::game
