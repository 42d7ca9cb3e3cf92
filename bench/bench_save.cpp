// links: rb_game
// What a player waits for when the game saves: every change of the record is written whole,
// flushed and renamed before the call returns, so this is a cost paid inside a frame.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/KeyValueStore.h"
#include "game/data/GameDataManager.h"
#include "game/data/UserDataJson.h"

namespace {

std::string MakeFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "rollbound-bench-XXXXXX").string();
    char* made = ::mkdtemp(pattern.data());
    return made ? made : "";
}

// A record of a player well into the game: many levels played, stars, skins, a gift box.
rb::game::UserData VeteranRecord() {
    rb::game::UserData u = rb::game::UserData::New();
    u.SetBaseData({1, 5, "classic"});
    u.currency["level"] = 120;
    u.currency["coin"] = 54'321;
    for (int level = 1; level < 120; ++level) {
        u.stars[level % 4].push_back(level);
        u.levelPlayedInfoList.push_back({level, level % 3 != 0, 1 + level % 5});
    }
    for (const char* s : {"lime", "ocean", "sunny", "grape", "ninja", "pirate", "gold", "galaxy"}) u.unlockSkin.push_back(s);
    u.giftData = rb::game::GiftData{rb::DateTime::UtcNow(), {"frost", "panda", "tiger"}, 2};
    return u;
}

void BM_SaveRecordToDisk(benchmark::State& state) {
    std::string folder = MakeFolder();
    rb::platform::KeyValueStore store(folder);
    std::string doc = rb::game::SerializeUserData(VeteranRecord());
    for (auto _ : state) benchmark::DoNotOptimize(store.Save("ball_data_t1", doc));
    state.counters["record_bytes"] = static_cast<double>(doc.size());
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_SaveRecordToDisk)->Unit(benchmark::kMillisecond);

void BM_LoadAndCheckRecord(benchmark::State& state) {
    std::string folder = MakeFolder();
    rb::platform::KeyValueStore store(folder);
    store.Save("ball_data_t1", rb::game::SerializeUserData(VeteranRecord()));
    auto check = [](std::string_view d) { return rb::game::ParseUserData(d).error; };
    for (auto _ : state) benchmark::DoNotOptimize(store.Load("ball_data_t1", check));
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_LoadAndCheckRecord)->Unit(benchmark::kMicrosecond);

// One coin change through the manager: serialise, write, flush, rename.
void BM_UpdateCoinSavesToDisk(benchmark::State& state) {
    std::string folder = MakeFolder();
    rb::Log::SetMinimumLevel(rb::LogLevel::Warn);  // the first-run line on every repetition
    rb::Engine engine({.deterministic = true});
    engine.scenes().CreateEmptyActiveScene();
    auto* manager = engine.scenes().activeScene()->CreateObject("GameData")->AddComponent<rb::game::GameDataManager>();
    manager->saveService = std::make_shared<rb::platform::KeyValueStore>(folder);
    manager->LoadUserData();
    for (auto _ : state) manager->UpdateCoin(1);
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_UpdateCoinSavesToDisk)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
