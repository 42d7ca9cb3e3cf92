// links: rb_tween rb_core
// Cost of one tween update when a busy level runs thousands of them at once: world and local
// position moves, looping yoyo bobs, and plain numbers through a setter.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"

namespace {

constexpr int kTweens = 5000;

enum class Mix { Positions, Floats, Mixed };

void Step(benchmark::State& state, Mix mix) {
    rb::Engine engine({.deterministic = true});
    rb::Scene& scene = engine.scenes().CreateEmptyActiveScene();
    rb::TweenManager& tweens = rb::TweenManager::Of(engine);
    // Sized once and not grown afterwards, because each float tween's setter keeps a raw pointer
    // to its own slot.
    std::vector<float> values(kTweens);
    for (int i = 0; i < kTweens; ++i) {
        // Mixed sends even numbers to movers and odd ones to floats, 2500 of each. Slots that
        // belong to movers stay at zero.
        const bool position = mix == Mix::Positions || (mix == Mix::Mixed && i % 2 == 0);
        if (position) {
            rb::GameObject* go = scene.CreateObject("mover");
            const float x = static_cast<float>(i % 100);
            go->transform().SetLocalPosition({x, 0, 0});
            // One mover in three takes the world position move and the others the relative local
            // bob: of numbers 0, 1 and 2, only 0 takes the first.
            if (i % 3 == 0)
                rb::Tweens::Move(go->transform(), {x + 5, 3, 0}, 2.0f).SetLoops(rb::kEndlessLoops, rb::LoopType::Yoyo);
            else
                rb::Tweens::LocalMoveY(go->transform(), 0.5f, 1.0f)
                    .SetRelative()
                    .SetEase(rb::Ease::InOutSine)
                    .SetLoops(rb::kEndlessLoops, rb::LoopType::Yoyo);
        } else {
            float* slot = &values[static_cast<size_t>(i)];
            rb::Tweens::Value(0, 1, 1.5f, [slot](float v) { *slot = v; })
                .SetEase(rb::Ease::OutBack)
                .SetLoops(rb::kEndlessLoops, rb::LoopType::Restart);
        }
    }
    // Kept ahead of the timed loop so that this one-time work does not count towards the steady
    // cost per update.
    tweens.Update(1.0f / 60, 1.0f / 60);  // every tween starts and takes its start values
    for (auto _ : state) {
        tweens.Update(1.0f / 60, 1.0f / 60);
        benchmark::DoNotOptimize(values.data());
    }
    // The rate divides all tween updates by the measured time and the inversion turns that into
    // time per tween: 1000 iterations over 0.5 s make 5,000,000 updates, so 1e-7 s, or 100 ns,
    // each.
    state.counters["ns_per_tween"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * kTweens, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["tweens"] = tweens.ActiveCount();
}

void BM_StepPositionTweens(benchmark::State& s) { Step(s, Mix::Positions); }
void BM_StepFloatTweens(benchmark::State& s) { Step(s, Mix::Floats); }
void BM_StepMixedTweens(benchmark::State& s) { Step(s, Mix::Mixed); }

}  // namespace

BENCHMARK(BM_StepPositionTweens)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StepFloatTweens)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StepMixedTweens)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
