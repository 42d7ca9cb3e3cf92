// links: rb_game nlohmann_json::nlohmann_json
// What a player feels in level 3: the cost of one frame in play with the ball rolling right
// (game code, physics, tweens, interface and visibility; the same with the frame's draw lists
// made for the headless device, which is what a headless run pays; and with the pixels made
// too, as when every frame is read back), and the wait while the level scene is built. The
// switches level's frame is measured the same way, from its plate through its lasers, freezing
// light and ice, and the power-ups level's from its first spring through the magnet drawing in
// a coin field and a ring; the boss level's through the fight in its arena. A map made from
// level 3 puts a hundred coins in the ball's first second of rolling.
// Beside level 3, two maps made from it show what a frame costs as levels grow: one ten times as
// wide with the same things on screen, and one as wide with ten times the objects, the extra
// ones off screen (updated, not drawn).
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include <time.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/render/Atlas.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UiSystem.h"
#include "game/ball/BallController.h"
#include "game/data/GameDataManager.h"
#include "game/data/SceneLoader.h"
#include "game/enemies/B1.h"
#include "game/level/GamePlayController.h"
#include "game/level/LevelLoader.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/LevelScene.h"

namespace rb::game {
namespace {

constexpr int kLevel = 3;
// Level 3's ball rolls from the start; the switches level's from its second checkpoint, past
// the lever's cut-scene (a frozen game would make its frames look cheap).
struct BenchLevel {
    int level;
    float startX;  // world units; 0 keeps the start
    bool bossFight = false;  // the frames measured begin once the level's boss has come in
};
constexpr BenchLevel kRollingLevel{kLevel, 0};
constexpr BenchLevel kSwitchesLevel{8, 35.5f};
// Past the multiplier coin, whose wheel would hold the level still.
constexpr BenchLevel kPickupsLevel{4, 13.5f};
// The busiest of the physics props: from the start through the pool, its fan, the spring and
// into the rainbow's column (particles, buoyancy areas and a flowing column all at once).
constexpr BenchLevel kPropsLevel{7, 0};
// The first boss's arena: the ball dropped in by its door, the frames taken once the warning has
// played and the boss fights (leaps, shakes, its bullet wave, the ball hurt and revived).
constexpr BenchLevel kBossLevel{15, 238.0f, true};
// Frames a boss may take to come in (the warning and its fade), at the most.
constexpr int kBossEntranceFrames = 600;
// The ball starts this many frames into the level; the frames measured are the ones after it.
constexpr int kWarmUpFrames = 30;
// Frames per rolling run before the level is loaded afresh, so the ball stays in the level
// (it is half way across level 3 by then) rather than resting against the far wall.
constexpr int kFramesPerRun = 240;

// How many copies of level 3 side by side the generated maps are wide.
constexpr int kCopies = 10;

// Level 3 made kCopies times as wide: its ground repeated, the right wall moved to the new end.
// With crowded, every copy but the first also gets level 3's objects (all but the start and the
// walls), renamed and with their references renumbered.
std::string MakeMap(bool crowded) {
    std::ifstream in(LevelLoader::LevelPath(kLevel));
    nlohmann::json map = nlohmann::json::parse(in);
    const int width = map["width"].get<int>();
    const double copyWidthPx = width * map["tilewidth"].get<double>();
    map["width"] = width * kCopies;
    int nextId = map["nextobjectid"].get<int>();
    for (auto& layer : map["layers"]) {
        if (layer["type"] == "tilelayer") {
            const auto& data = layer["data"];
            nlohmann::json wide = nlohmann::json::array();
            const int rows = layer["height"].get<int>();
            for (int y = 0; y < rows; ++y)
                for (int k = 0; k < kCopies; ++k)
                    for (int x = 0; x < width; ++x) wide.push_back(data[static_cast<size_t>(y * width + x)]);
            layer["data"] = wide;
            layer["width"] = width * kCopies;
            continue;
        }
        nlohmann::json objects = nlohmann::json::array();
        const int idStride = nextId;
        for (auto& o : layer["objects"]) {
            const std::string type = o.value("type", o.value("class", ""));
            if (type == "Terrain" && o["x"].get<double>() > 0) o["x"] = o["x"].get<double>() + copyWidthPx * (kCopies - 1);
            objects.push_back(o);
        }
        if (crowded) {
            for (int k = 1; k < kCopies; ++k)
                for (const auto& original : layer["objects"]) {
                    const std::string type = original.value("type", original.value("class", ""));
                    if (type == "Terrain" || type == "StartLevel") continue;
                    nlohmann::json o = original;
                    o["id"] = o["id"].get<int>() + k * idStride;
                    o["name"] = o.value("name", "") + "_" + std::to_string(k);
                    o["x"] = o["x"].get<double>() + copyWidthPx * k;
                    if (o.contains("properties"))
                        for (auto& p : o["properties"])
                            if (p["type"] == "object") p["value"] = p["value"].get<int>() + k * idStride;
                    objects.push_back(o);
                }
            map["nextobjectid"] = idStride * (kCopies + 1);
        }
        layer["objects"] = objects;
    }
    const auto path = std::filesystem::temp_directory_path() /
                      (std::string("rollbound_bench_") + (crowded ? "crowded" : "wide") + ".tmj");
    std::ofstream(path) << map.dump();
    return path.string();
}

// Level 3 with a hundred coins in the ball's way just after its start, 20 columns of 5 over the
// 7.5 units it rolls in its first second at full speed, each within reach of the ball.
constexpr int kRushColumns = 20;
constexpr float kRushRows[] = {-0.6f, -0.3f, 0.0f, 0.3f, 0.6f};  // tiles from the ball's centre
constexpr float kRushFrom = 1.5f;        // tiles ahead of the start
constexpr float kRushSpacing = 0.375f;   // tiles between columns
constexpr int kRushFrames = 75;          // frames measured per run: the second of coins and a little

std::string MakeCoinRushMap() {
    std::ifstream in(LevelLoader::LevelPath(kLevel));
    nlohmann::json map = nlohmann::json::parse(in);
    const double tile = map["tilewidth"].get<double>();
    int nextId = map["nextobjectid"].get<int>();
    for (auto& layer : map["layers"]) {
        if (layer["type"] != "objectgroup") continue;
        double startX = 0, startY = 0;
        for (const auto& o : layer["objects"])
            if (o.value("type", o.value("class", "")) == "StartLevel") {
                startX = o["x"].get<double>();
                startY = o["y"].get<double>();
            }
        for (int c = 0; c < kRushColumns; ++c)
            for (float row : kRushRows)
                layer["objects"].push_back({{"id", nextId++},
                                            {"name", "rush" + std::to_string(nextId)},
                                            {"type", "Coin"},
                                            {"point", true},
                                            {"x", startX + (kRushFrom + kRushSpacing * c) * tile},
                                            {"y", startY + row * tile}});
    }
    map["nextobjectid"] = nextId;
    const auto path = std::filesystem::temp_directory_path() / "rollbound_bench_coin_rush.tmj";
    std::ofstream(path) << map.dump();
    return path.string();
}

// The game between scenes as the app has it: game data over an in-memory save, the scene list
// with the level builder, input, the interface and the renderer (drawing only when asked).
struct LevelGame {
    Engine engine{{.deterministic = true}};
    InputSystem input{engine};
    std::unique_ptr<RenderDevice> device = RenderDevice::CreateHeadless(1280, 720);
    RenderSystem render{engine, nullptr};

    BenchLevel where;

    // A map path builds the level's scene from that map instead of the shipped one.
    LevelGame(bool draw, BenchLevel level = kRollingLevel, const std::string& mapPath = {}) : where(level) {
        UiSystem::Get(engine);
        PhysicsSettings::Global().ResetToDefaults();
        PhysicsSettings::Global().LoadFromFile(std::string(RB_CONTENT_DIR) + "/config/physics_layers.json");
        if (draw) render.SetDevice(device.get());
        Scene& boot = engine.scenes().CreateEmptyActiveScene("Boot");
        GameObject* go = boot.CreateObject("GameDataManager");
        auto* data = go->AddComponent<GameDataManager>();
        data->saveService = std::make_shared<platform::KeyValueStore>("");
        data->startData = StartData{where.level, 3, "classic"};
        data->LoadUserData();
        DontDestroyOnLoad(go);
        GameDataManager::FirstOpen = true;
        std::function<void(Scene&, int)> builder = &BuildLevelScene;
        if (!mapPath.empty()) builder = [mapPath](Scene& scene, int) { BuildLevelSceneFromMap(scene, mapPath); };
        RegisterGameScenes(engine, {.serviceFacades = false, .levelBuilder = builder});
    }

    bool BossFighting() {
        const Scene* scene = engine.scenes().activeScene();
        const B1* boss = scene ? scene->FindObjectOfType<B1>() : nullptr;
        return boss && boss->fighting();
    }

    bool StartRolling() {
        input.KeyUp(Key::RightArrow);
        GameDataManager::FirstOpen = true;
        if (!engine.scenes().LoadScene(SceneLoader::LevelSceneName(where.level))) return false;
        engine.RunFrames(kWarmUpFrames);
        BallController* ball = BallController::Instance();
        if (!ball) return false;
        if (where.startX > 0) {
            const Vector3 at = ball->transform().Position();
            ball->transform().SetPosition({where.startX, at.y, at.z});
        }
        if (where.bossFight) {
            for (int f = 0; f < kBossEntranceFrames && !BossFighting(); ++f) engine.RunFrames(1);
            if (!BossFighting()) return false;
        }
        input.KeyDown(Key::RightArrow);
        return true;
    }
};

void LoadArt() {
    static const bool loaded = [] {
        Log::SetMinimumLevel(LogLevel::Error);
        AtlasLibrary::Get().LoadFolder(AtlasLibrary::DefaultFolder());
        AudioSystem::Instance().LoadContent();
        return true;
    }();
    (void)loaded;
}

void LevelFrame(benchmark::State& state, bool draw, bool read = false, BenchLevel level = kRollingLevel,
                const std::string& mapPath = {}) {
    LoadArt();
    LevelGame game(draw, level, mapPath);
    if (!game.StartRolling()) {
        state.SkipWithError("the level did not start");
        return;
    }
    int frames = 0;
    float distance = 0;
    float startX = BallController::Instance()->transform().Position().x;
    for (auto _ : state) {
        if (frames == kFramesPerRun) {
            state.PauseTiming();
            distance += BallController::Instance()->transform().Position().x - startX;
            game.StartRolling();
            startX = BallController::Instance()->transform().Position().x;
            frames = 0;
            state.ResumeTiming();
        }
        game.engine.RunFrames(1);
        if (read) benchmark::DoNotOptimize(game.render.Capture());
        ++frames;
    }
    distance += BallController::Instance()->transform().Position().x - startX;
    // A ball that stood still would make a cheap frame look good.
    state.counters["ballUnitsPerFrame"] = benchmark::Counter(distance / static_cast<double>(state.iterations()));
    if (draw) state.counters["drawnRenderers"] = game.render.stats().drawnRenderers;
    state.counters["renderers"] = game.render.stats().renderers;
}

void BM_Level3Frame(benchmark::State& state) { LevelFrame(state, false); }
BENCHMARK(BM_Level3Frame)->Unit(benchmark::kMicrosecond);

void BM_Level3FrameDrawn(benchmark::State& state) { LevelFrame(state, true); }
BENCHMARK(BM_Level3FrameDrawn)->Unit(benchmark::kMicrosecond);

void BM_Level3FrameReadBack(benchmark::State& state) { LevelFrame(state, true, true); }
BENCHMARK(BM_Level3FrameReadBack)->Unit(benchmark::kMicrosecond);

void BM_WideMapFrameDrawn(benchmark::State& state) { LevelFrame(state, true, false, kRollingLevel, MakeMap(false)); }
BENCHMARK(BM_WideMapFrameDrawn)->Unit(benchmark::kMicrosecond);

void BM_CrowdedMapFrameDrawn(benchmark::State& state) { LevelFrame(state, true, false, kRollingLevel, MakeMap(true)); }
BENCHMARK(BM_CrowdedMapFrameDrawn)->Unit(benchmark::kMicrosecond);

void BM_SwitchesLevelFrame(benchmark::State& state) { LevelFrame(state, false, false, kSwitchesLevel); }
BENCHMARK(BM_SwitchesLevelFrame)->Unit(benchmark::kMicrosecond);

void BM_SwitchesLevelFrameDrawn(benchmark::State& state) { LevelFrame(state, true, false, kSwitchesLevel); }
BENCHMARK(BM_SwitchesLevelFrameDrawn)->Unit(benchmark::kMicrosecond);

void BM_PickupsLevelFrame(benchmark::State& state) { LevelFrame(state, false, false, kPickupsLevel); }
BENCHMARK(BM_PickupsLevelFrame)->Unit(benchmark::kMicrosecond);

void BM_PickupsLevelFrameDrawn(benchmark::State& state) { LevelFrame(state, true, false, kPickupsLevel); }
BENCHMARK(BM_PickupsLevelFrameDrawn)->Unit(benchmark::kMicrosecond);

void BM_PropsLevelFrame(benchmark::State& state) { LevelFrame(state, false, false, kPropsLevel); }
BENCHMARK(BM_PropsLevelFrame)->Unit(benchmark::kMicrosecond);

void BM_PropsLevelFrameDrawn(benchmark::State& state) { LevelFrame(state, true, false, kPropsLevel); }
BENCHMARK(BM_PropsLevelFrameDrawn)->Unit(benchmark::kMicrosecond);

void BM_BossLevelFrame(benchmark::State& state) { LevelFrame(state, false, false, kBossLevel); }
BENCHMARK(BM_BossLevelFrame)->Unit(benchmark::kMicrosecond);

void BM_BossLevelFrameDrawn(benchmark::State& state) { LevelFrame(state, true, false, kBossLevel); }
BENCHMARK(BM_BossLevelFrameDrawn)->Unit(benchmark::kMicrosecond);

// CPU time of this thread: on a shared machine the wall clock of one frame says more about the
// other programs than about the frame.
double ThreadCpuMicroseconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

// A hundred coins taken in one second: every pick-up's sparks, label, sound and HUD count, with
// the frame's draw lists. worstFrameUs is the dearest frame of all runs (CPU), the one a player
// feels.
void BM_CoinRushFrameDrawn(benchmark::State& state) {
    LoadArt();
    LevelGame game(true, kRollingLevel, MakeCoinRushMap());
    if (!game.StartRolling()) {
        state.SkipWithError("the level did not start");
        return;
    }
    int frames = 0, runs = 0;
    int64_t coins = 0;
    double worst = 0;
    auto finishRun = [&] {
        if (auto* level = GamePlayController::Instance()) coins += level->totalCoin;
        ++runs;
    };
    for (auto _ : state) {
        if (frames == kRushFrames) {
            state.PauseTiming();
            finishRun();
            game.StartRolling();
            frames = 0;
            state.ResumeTiming();
        }
        const double begin = ThreadCpuMicroseconds();
        game.engine.RunFrames(1);
        worst = std::max(worst, ThreadCpuMicroseconds() - begin);
        ++frames;
    }
    finishRun();
    const GameDataManager* data = GameDataManager::Instance();
    const int value = data ? data->coinValueInGame : 1;
    // Fewer than a hundred a run would measure a cheaper frame than the one promised.
    state.counters["coinsPerRun"] = static_cast<double>(coins) / runs / std::max(value, 1);
    state.counters["worstFrameUs"] = worst;
}
BENCHMARK(BM_CoinRushFrameDrawn)->Unit(benchmark::kMicrosecond);

// From the load request to the first frame of the built level: map, terrain, objects, HUD,
// popups and sound.
void BM_Level3Load(benchmark::State& state) {
    LoadArt();
    LevelGame game(false);
    for (auto _ : state) {
        WeakRef<BallController> before(BallController::Instance());
        if (!game.engine.scenes().LoadScene(SceneLoader::LevelSceneName(kLevel))) {
            state.SkipWithError("no level scene");
            break;
        }
        game.engine.RunFrames(2);  // the switch lands at the end of a frame; the scene starts next
        // A load that kept the old scene would look very fast.
        if (!BallController::Instance() || before) {
            state.SkipWithError("level 3 was not built afresh");
            break;
        }
    }
}
BENCHMARK(BM_Level3Load)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace rb::game

BENCHMARK_MAIN();
