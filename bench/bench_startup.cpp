// links: rb_app rb_anim rb_audio rb_ui rb_input rb_render rb_core
// Where start-up time goes, one stage at a time, each from cold (caches cleared): reading and
// decoding every baked atlas, describing the sound clips, synthesising the effects a sound card
// gets at start-up, synthesising the songs (left to their first play), and building and drawing
// the first gallery page headless.
#include <benchmark/benchmark.h>

#include "app/GalleryScene.h"
#include "engine/anim/SkeletonLibrary.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Atlas.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"

namespace rb {
namespace {

constexpr double kSongSeconds = 5.0;  // the start-up helper leaves clips this long to their first play

void BM_LoadAtlases(benchmark::State& state) {
    for (auto _ : state) {
        AtlasLibrary::Get().Clear();
        benchmark::DoNotOptimize(AtlasLibrary::Get().LoadFolder(AtlasLibrary::DefaultFolder()));
    }
}
BENCHMARK(BM_LoadAtlases)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_DescribeClips(benchmark::State& state) {
    ScopedLogCapture quiet;
    for (auto _ : state) {
        ClipLibrary clips;
        benchmark::DoNotOptimize(clips.LoadDirectory(AudioSystem::DefaultContentDirectory()).loaded);
    }
}
BENCHMARK(BM_DescribeClips)->Unit(benchmark::kMillisecond)->Iterations(5);

// What a start-up with a sound card pays for: every clip shorter than a song.
void SynthesizeClips(benchmark::State& state, bool songs) {
    ScopedLogCapture quiet;
    double seconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ClipLibrary clips;
        clips.LoadDirectory(AudioSystem::DefaultContentDirectory());
        state.ResumeTiming();
        seconds = 0;
        for (const auto& name : clips.Names())
            if (auto clip = clips.Find(name); (clip->length() >= kSongSeconds) == songs) {
                benchmark::DoNotOptimize(clip->Data());
                seconds += clip->length();
            }
    }
    state.counters["audio_s"] = seconds;
}
void BM_SynthesizeEffects(benchmark::State& state) { SynthesizeClips(state, false); }
void BM_SynthesizeSongs(benchmark::State& state) { SynthesizeClips(state, true); }
BENCHMARK(BM_SynthesizeEffects)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SynthesizeSongs)->Unit(benchmark::kMillisecond)->Iterations(2);

// Planning the pages, building page one (skeleton files parsed cold) and drawing it once.
void BM_GalleryFirstFrame(benchmark::State& state) {
    ScopedLogCapture quiet;
    if (AtlasLibrary::Get().LoadFolder(AtlasLibrary::DefaultFolder()) == 0) {
        state.SkipWithError("no baked atlases");
        return;
    }
    for (auto _ : state) {
        SkeletonLibrary::Default().Clear();
        Engine engine({.deterministic = true});
        auto device = RenderDevice::CreateHeadless(1280, 720);
        RenderSystem renderer(engine, device.get());
        int pages = app::RegisterGalleryScenes(engine.scenes());
        int page = state.range(0) < 0 ? pages - 1 : static_cast<int>(state.range(0));  // -1: the last
        engine.scenes().LoadScene(app::GallerySceneName(page));
        engine.RunFrames(2);  // the switch lands at the end of the first; the second draws it
    }
}
BENCHMARK(BM_GalleryFirstFrame)->Arg(0)->Arg(-1)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace rb

BENCHMARK_MAIN();
