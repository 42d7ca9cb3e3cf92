// links: rb_game
// What a player waits for when a level opens: reading its map and building terrain, backdrop
// and objects into a fresh scene.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsSettings.h"
#include "game/level/LevelLoader.h"

namespace {

void BM_LoadFirstLevel(benchmark::State& state) {
    rb::Log::SetMinimumLevel(rb::LogLevel::Error);
    rb::PhysicsSettings::Global();  // layer names from content, as at start-up
    const std::string path = rb::game::LevelLoader::LevelPath(1);
    int boxes = 0;
    for (auto _ : state) {
        rb::Engine engine({.deterministic = true});
        rb::Scene& scene = engine.scenes().CreateEmptyActiveScene("Level 1");
        auto result = rb::game::LevelLoader::Load(scene, path);
        if (!result.ok()) {
            state.SkipWithError(result.error.c_str());
            break;
        }
        boxes = result.terrainColliderCount;
        benchmark::DoNotOptimize(result);
    }
    state.counters["terrainBoxes"] = boxes;
}
BENCHMARK(BM_LoadFirstLevel)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
