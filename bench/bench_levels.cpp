// links: rb_game
// What a player waits for when a level opens: reading its map and building terrain, backdrop
// and objects into a fresh scene; for level 1 and for the largest shipped map (by file size,
// which grows with both its cells and its objects).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsSettings.h"
#include "game/level/LevelLoader.h"

namespace {

void LoadLevel(benchmark::State& state, int level) {
    rb::Log::SetMinimumLevel(rb::LogLevel::Error);
    rb::PhysicsSettings::Global();  // layer names from content, as at start-up
    const std::string path = rb::game::LevelLoader::LevelPath(level);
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
    state.counters["level"] = level;
}

void BM_LoadFirstLevel(benchmark::State& state) { LoadLevel(state, 1); }
BENCHMARK(BM_LoadFirstLevel)->Unit(benchmark::kMillisecond);

int LargestLevel() {
    const std::string folder = rb::game::LevelLoader::LevelFolder();
    int largest = 1;
    std::uintmax_t size = 0;
    std::error_code ec;
    for (int level = 1, count = rb::game::CountShippedLevels(folder); level <= count; ++level)
        if (const auto s = std::filesystem::file_size(rb::game::LevelLoader::LevelPath(level, folder), ec); !ec && s > size) {
            size = s;
            largest = level;
        }
    return largest;
}

void BM_LoadLargestLevel(benchmark::State& state) {
    static const int level = LargestLevel();
    LoadLevel(state, level);
}
BENCHMARK(BM_LoadLargestLevel)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
