#pragma once
// A level scene (no ball) with a map built into it by the given registry, for prefab tests.
#include <string>

#include "game/level/LevelLoader.h"
#include "game/prefabs/PrefabRegistry.h"
#include "tests/game/level/GamePlayControllerFixture.h"
#include "tests/game/level/LevelTestSupport.h"

namespace playtest {

struct Loaded {
    explicit Loaded(LevelOptions options = {.withBall = false}) : scene(options) {}
    LevelScene scene;
    LevelLoadResult result;
    GameObject* Object(int id) { return result.objectsById.count(id) ? result.objectsById[id].Get() : nullptr; }

    void Load(const std::string& mapJson, const PrefabRegistry& registry, const std::string& tag) {
        rb::game::test::ScratchDir dir(tag);
        result = LevelLoader::Load(*scene.scene, dir.Write("level.tmj", mapJson), registry);
    }
};

}  // namespace playtest
