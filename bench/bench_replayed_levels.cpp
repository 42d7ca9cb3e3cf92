// links: rb_game
// What a player feels in every shipped level: the cost of one frame while the level's own replay
// plays it (its moving machinery, switches and enemies all at work, the ball going where a
// player would take it), headless, game code, physics, tweens and interface without drawing.
// One figure per level, BM_ReplayedLevelFrame/N; the levels are counted from the shipped maps.
#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/input/InputReplay.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/render/Atlas.h"
#include "engine/ui/UiSystem.h"
#include "game/data/GameDataManager.h"
#include "game/level/GamePlayController.h"
#include "game/level/LevelLoader.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/LevelScene.h"

namespace rb::game {
namespace {

std::string ReplayPath(int level) {
    return std::string(RB_CONTENT_DIR) + "/../tests/e2e/level_" + std::to_string(level) + ".replay";
}

// The game as the app runs it for one replay, from a fresh save each time it starts over.
struct ReplayedLevel {
    InputReplay replay;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<InputSystem> input;
    int frame = 0;

    bool Start() {
        input.reset();
        engine = std::make_unique<Engine>(
            EngineSettings{.deterministic = true, .frameTime = replay.header.frameTime, .seed = replay.header.seed});
        input = std::make_unique<InputSystem>(*engine);
        UiSystem::Get(*engine);
        Scene& boot = engine->scenes().CreateEmptyActiveScene("Boot");
        GameObject* go = boot.CreateObject("GameDataManager");
        auto* data = go->AddComponent<GameDataManager>();
        data->saveService = std::make_shared<platform::KeyValueStore>("");
        data->startData = StartData{1, 3, "classic"};
        data->LoadUserData();
        DontDestroyOnLoad(go);
        GameDataManager::FirstOpen = true;
        RegisterGameScenes(*engine, {.serviceFacades = false, .levelBuilder = &BuildLevelScene});
        if (!engine->scenes().LoadScene(replay.header.scene)) return false;
        input->StartPlayback(replay);
        InputSystem* in = input.get();
        engine->scenes().sceneLoaded.Add([in](Scene& scene) { in->SceneStarted(scene.name()); });
        frame = 0;
        return true;
    }
    // The level is over once it is won (the first levels hand over to the next at once) or the
    // replay's frames are used.
    bool Over() const {
        const GamePlayController* level = GamePlayController::Instance();
        const Scene* scene = engine->scenes().activeScene();
        return frame >= replay.header.frames || !level || level->winStarted() || !scene ||
               scene->name() != replay.header.scene;
    }
};

void BM_ReplayedLevelFrame(benchmark::State& state) {
    static const bool art = [] {
        Log::SetMinimumLevel(LogLevel::Error);
        PhysicsSettings::Global().ResetToDefaults();
        PhysicsSettings::Global().LoadFromFile(std::string(RB_CONTENT_DIR) + "/config/physics_layers.json");
        AtlasLibrary::Get().LoadFolder(AtlasLibrary::DefaultFolder());
        AudioSystem::Instance().LoadContent();
        return true;
    }();
    (void)art;
    const int level = static_cast<int>(state.range(0));
    std::string error;
    std::optional<InputReplay> replay = InputReplay::Load(ReplayPath(level), error);
    if (!replay) {
        state.SkipWithError(error.c_str());
        return;
    }
    ReplayedLevel run;
    run.replay = std::move(*replay);
    if (!run.Start()) {
        state.SkipWithError("the level scene did not load");
        return;
    }
    int64_t plays = 1;
    for (auto _ : state) {
        if (run.frame > 0 && run.Over()) {
            state.PauseTiming();
            run.Start();
            ++plays;
            state.ResumeTiming();
        }
        run.engine->RunFrames(1);
        ++run.frame;
    }
    state.counters["plays"] = static_cast<double>(plays);
}

const bool registered = [] {
    const int levels = CountShippedLevels(LevelLoader::LevelFolder());
    for (int level = 1; level <= levels; ++level)
        benchmark::RegisterBenchmark("BM_ReplayedLevelFrame", BM_ReplayedLevelFrame)->Arg(level)->Unit(benchmark::kMicrosecond);
    return true;
}();

}  // namespace
}  // namespace rb::game

BENCHMARK_MAIN();
