#pragma once
// Shared by the level tests: the hand-written fixture map, a scratch folder for broken copies of
// it, and a small prefab registry with two wired object kinds.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/level/LoadContext.h"
#include "game/level/TiledMap.h"
#include "game/prefabs/MarkerPrefabs.h"
#include "game/prefabs/PrefabRegistry.h"

namespace rb::game::test {

// From the content folder, not __FILE__: a compiler cache with a base folder makes __FILE__
// relative to the build folder, which the tests do not run in.
inline std::filesystem::path FixtureDir() {
    return std::filesystem::path(RB_CONTENT_DIR).parent_path() / "tests" / "game" / "level" / "fixtures";
}

inline std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// A fresh folder per test, removed afterwards.
class ScratchDir {
public:
    explicit ScratchDir(const std::string& tag) {
        path_ = std::filesystem::temp_directory_path() / ("rb_levels_" + tag + "_" + std::to_string(::getpid()));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~ScratchDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    std::string Write(const std::string& name, const std::string& text) const {
        auto p = path_ / name;
        std::ofstream(p, std::ios::binary) << text;
        return p.string();
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

class TestGate final : public Component {
public:
    int activeCalls = 0;
    std::optional<bool> opened;
    void Active() { ++activeCalls; }
    void Open(bool value) { opened = value; }
    static void DeclareOperations(OperationRegistry& r) {
        r.Add<TestGate>("Active", &TestGate::Active);
        r.Add<TestGate, bool>("Open", &TestGate::Open);
    }
};

// Records every data-wired call it receives, one entry each ("Count:3").
class TestSink final : public Component {
public:
    std::vector<std::string> heard;
    void Ping() { heard.push_back("Ping"); }
    void Flag(bool v) { heard.push_back(std::string("Flag:") + (v ? "true" : "false")); }
    void Count(int v) { heard.push_back("Count:" + std::to_string(v)); }
    void Speed(float v) {
        std::ostringstream s;
        s << "Speed:" << v;
        heard.push_back(s.str());
    }
    void Say(const std::string& v) { heard.push_back("Say:" + v); }
    static void DeclareOperations(OperationRegistry& r) {
        r.Add<TestSink>("Ping", &TestSink::Ping);
        r.Add<TestSink>("Flag", &TestSink::Flag);
        r.Add<TestSink>("Count", &TestSink::Count);
        r.Add<TestSink>("Speed", &TestSink::Speed);
        r.Add<TestSink>("Say", &TestSink::Say);
    }
};

class TestLever final : public Component {
public:
    WeakRef<GameObject> target;
    bool targetResolved = false;
    int count = 0;
    float strength = 1.0f;
    SceneEvent onPull;
};

inline void PlaceFromMap(GameObject* go, const MapObject& o, LoadContext& ctx) {
    go->transform().SetPosition(ctx.map().WorldCenter(o));
}

// StartLevel and Marker as the game has them, plus Gate, Sink and Lever (old name "Switch").
inline PrefabRegistry MakeTestRegistry() {
    PrefabRegistry r;
    RegisterMarkerPrefabs(r);
    r.Register("Gate", {}, [](Scene& scene, const MapObject& o, LoadContext& ctx) {
        GameObject* go = scene.CreateObject(o.name);
        PlaceFromMap(go, o, ctx);
        go->AddComponent<TestGate>();
        return go;
    });
    r.Register("Sink", {}, [](Scene& scene, const MapObject& o, LoadContext&) {
        GameObject* go = scene.CreateObject(o.name);
        go->AddComponent<TestSink>();
        return go;
    });
    r.Register("Lever",
               {{"target", PropertyKind::Object, true},
                {"count", PropertyKind::Int, true},
                {"strength", PropertyKind::Float},
                {"onPull", PropertyKind::EventList}},
               [](Scene& scene, const MapObject& o, LoadContext& ctx) {
                   GameObject* go = scene.CreateObject(o.name);
                   PlaceFromMap(go, o, ctx);
                   auto* lever = go->AddComponent<TestLever>();
                   lever->count = ctx.GetInt(o, "count");
                   lever->strength = ctx.GetFloat(o, "strength", 1.0f);
                   ctx.ResolveObject(o, "target", [lever](GameObject* t) {
                       lever->target = t;
                       lever->targetResolved = true;
                   });
                   ctx.BindEvent(o, "onPull", lever->onPull);
                   return go;
               });
    r.AddAlias("Switch", "Lever");
    return r;
}

}  // namespace rb::game::test
