#pragma once
// A boss arena map for the second and third bosses: a floor, the arena rectangle, a coin burst,
// a camera with its shake and the HUD's boss bar, and a way to stomp through the health relay.
#include <functional>
#include <string>

#include "engine/camera/CameraRig.h"
#include "engine/camera/CameraShake.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiImage.h"
#include "game/level/LevelLoader.h"
#include "game/level/ObjectTrigger.h"
#include "game/prefabs/PrefabRegistry.h"
#include "tests/game/enemies/EnemyTestSupport.h"
#include "tests/game/level/LevelTestSupport.h"

namespace playtest {

inline std::string BossMap(const std::string& objects) {
    return R"({"type": "map", "version": "1.10", "orientation": "orthogonal", "infinite": false,
  "width": 24, "height": 4, "tilewidth": 64, "tileheight": 64, "tilesets": [],
  "layers": [{"type": "objectgroup", "name": "objects", "objects": [
    {"id": 99, "name": "start", "type": "StartLevel", "x": 0, "y": 192, "point": true},
    {"id": 98, "name": "coins", "type": "BossCoin", "x": 700, "y": 100, "point": true,
     "properties": [{"name": "coins", "type": "int", "value": 3}]})" +
           (objects.empty() ? std::string() : "," + objects) + "]}]}";
}

inline LevelLoadResult LoadBossMap(LevelScene& s, const std::string& objects, const char* tag) {
    PrefabRegistry registry;
    RegisterGamePrefabs(registry);
    rb::game::test::ScratchDir dir(tag);
    return LevelLoader::Load(*s.scene, dir.Write("level.tmj", BossMap(objects)), registry);
}

// The boss object: an arena 20 units wide from x 1, its floor on the fixture's floor.
inline std::string BossObject(const char* type, const std::string& properties = "") {
    return std::string(R"({"id": 1, "name": "boss", "type": ")") + type +
           R"(", "x": 64, "y": 0, "width": 1280, "height": 256, "properties": [
             {"name": "coin", "type": "object", "value": 98})" +
           (properties.empty() ? std::string() : "," + properties) + "]}";
}

struct BossArena {
    LevelScene s{{.withBall = false}};
    UiImage* bar = nullptr;
    GameObject* group = nullptr;
    LevelLoadResult result;

    BossArena(const std::string& objects, const char* tag) {
        GameObject* cam = s.scene->CreateObject("Main Camera");
        cam->tag = "MainCamera";
        cam->AddComponent<Camera>();
        cam->AddComponent<CameraShake>();
        cam->AddComponent<CameraRig>();
        group = s.scene->CreateObject("BossBar");
        bar = group->AddComponent<UiImage>();
        s.controller->bossHp = bar;
        s.controller->bossGroup = group;
        result = LoadBossMap(s, objects, tag);
        EXPECT_TRUE(result.ok()) << result.error;
        s.engine.RunFrames(2);
    }
    template <class T>
    T* Get(int id) {
        GameObject* go = result.objectsById[id].Get();
        return go ? go->GetComponent<T>() : nullptr;
    }
    bool RunUntil(const std::function<bool()>& done, double limitSeconds = 30) {
        for (int f = 0; f < limitSeconds * 60; ++f) {
            if (done()) return true;
            s.engine.RunFrames(1);
        }
        return done();
    }
    // Through the health area's relay, as the ball's stomp area reaches it in a level.
    void Stomp(GameObject* health) {
        const Vector3 top = health->transform().Position();
        health->GetComponent<ObjectTrigger>()->triggerEnter2DEvent.Invoke(Stomper(s, {top.x, top.y + 1.0f, 0}));
        s.engine.RunFrames(2);
    }
};

}  // namespace playtest
