// links: rb_core
// Frame cost of the engine core: walking many components with an Update, and resuming many
// routines each frame. Figures are per component update and per routine resume.
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace {

// The body is a single float addition, so the time measured per component is nearly all the
// engine's own cost of reaching it.
class Spinner : public rb::Component {
public:
    void Update() override { angle += 1.0f; }
    float angle = 0;
};

// Overrides nothing and serves only as the component that routines are started on, so it adds no
// Update work to the figures.
class Host : public rb::Component {};

// Never finishes, so the number of live routines stays at n for the whole run. The routine keeps a
// reference to ticks, which must therefore outlive its last resume.
rb::Routine Forever(int& ticks) {
    for (;;) {
        co_await rb::NextFrame{};
        ++ticks;
    }
}

// Same loop, but it waits through the timed wait with zero seconds, so the gap between the two
// figures is the price of that kind of wait.
rb::Routine ForeverScaledWait(int& ticks) {
    for (;;) {
        co_await rb::WaitForSeconds(0.0f);
        ++ticks;
    }
}

// One frame over N updating components, each on its own object.
void BM_ComponentUpdates(benchmark::State& state) {
    const auto n = static_cast<int>(state.range(0));
    rb::Engine engine({.deterministic = true});
    rb::Scene& scene = engine.scenes().CreateEmptyActiveScene();
    for (int i = 0; i < n; ++i) scene.CreateObject("o")->AddComponent<Spinner>();
    engine.RunFrames(2);  // Starts done
    // Calls the update walk directly; a whole RunFrames would add the other phases, which
    // BM_FrameWithComponents measures.
    for (auto _ : state) scene.RunUpdate();
    state.SetItemsProcessed(state.iterations() * n);
    // A rate inverted is time per item, in seconds: 1,000,000 updates in 0.005 s give 5e-9, that
    // is 5 ns.
    state.counters["ns_per_update"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * n, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ComponentUpdates)->Arg(10000);

// Whole frames (every phase) over N updating components.
void BM_FrameWithComponents(benchmark::State& state) {
    const auto n = static_cast<int>(state.range(0));
    rb::Engine engine({.deterministic = true});
    rb::Scene& scene = engine.scenes().CreateEmptyActiveScene();
    for (int i = 0; i < n; ++i) scene.CreateObject("o")->AddComponent<Spinner>();
    engine.RunFrames(2);
    for (auto _ : state) engine.RunFrames(1);
    state.counters["ns_per_component"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * n, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameWithComponents)->Arg(10000);

// The routine to test is a template argument, so both kinds of wait share this body and differ
// only in their registration.
template <rb::Routine (*Make)(int&)>
void BM_RoutineResumes(benchmark::State& state) {
    const auto n = static_cast<int>(state.range(0));
    rb::Engine engine({.deterministic = true});
    rb::Scene& scene = engine.scenes().CreateEmptyActiveScene();
    auto* host = scene.CreateObject("host")->AddComponent<Host>();
    int ticks = 0;
    for (int i = 0; i < n; ++i) host->StartRoutine(Make(ticks));
    engine.RunFrames(1);
    auto& time = engine.time();
    for (auto _ : state) {
        // Routines are resumed without running engine frames, so the loop has to move the frame
        // number and both clocks on by itself. With them standing still, no wait for a later frame
        // or time could come due.
        ++time.frameCount;
        engine.routines().ResumeFrame(time.frameCount, time.time += 0.016, time.unscaledTime += 0.016);
    }
    benchmark::DoNotOptimize(ticks);
    state.counters["ns_per_resume"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * n, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RoutineResumes<Forever>)->Name("BM_RoutineResumes/NextFrame")->Arg(1000);
BENCHMARK(BM_RoutineResumes<ForeverScaledWait>)->Name("BM_RoutineResumes/WaitForSeconds")->Arg(1000);

}  // namespace

BENCHMARK_MAIN();
