// links: rb_audio
// Start-up cost of the game's sounds: every clip in content/audio synthesised from its description.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/audio/ClipLibrary.h"

namespace {

std::string AudioContentDir() {
    return (std::filesystem::path(__FILE__).parent_path().parent_path() / "content" / "audio").string();
}

void BM_SynthesizeAllClips(benchmark::State& state) {
    size_t clips = 0;
    double samples = 0;
    for (auto _ : state) {
        rb::ClipLibrary lib;
        lib.LoadDirectory(AudioContentDir());
        lib.SynthesizeAll();
        clips = lib.Count();
        samples = 0;
        for (const auto& name : lib.Names()) samples += static_cast<double>(lib.Find(name)->sampleCount());
        benchmark::DoNotOptimize(lib);
    }
    state.counters["clips"] = static_cast<double>(clips);
    state.counters["samples"] = samples;
}
BENCHMARK(BM_SynthesizeAllClips)->Unit(benchmark::kMillisecond);

// What start-up pays when music is left to synthesise on its first play.
void BM_SynthesizeEffectsOnly(benchmark::State& state) {
    for (auto _ : state) {
        rb::ClipLibrary lib;
        lib.LoadFile(AudioContentDir() + "/effects.json");
        lib.SynthesizeAll();
        benchmark::DoNotOptimize(lib);
    }
}
BENCHMARK(BM_SynthesizeEffectsOnly)->Unit(benchmark::kMillisecond);

void BM_LoadDescriptionsOnly(benchmark::State& state) {
    for (auto _ : state) {
        rb::ClipLibrary lib;
        lib.LoadDirectory(AudioContentDir());
        benchmark::DoNotOptimize(lib);
    }
}
BENCHMARK(BM_LoadDescriptionsOnly)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
