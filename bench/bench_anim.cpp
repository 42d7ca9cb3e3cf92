// links: rb_anim
// Frame cost of skeletal animation: advancing, posing and listing the pictures of many balls
// and enemies, as a busy level or the race's eleven balls do each frame. Figures are per skeleton.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/anim/AnimationState.h"
#include "engine/anim/Skeleton.h"
#include "engine/anim/SkeletonLibrary.h"

namespace {

void BM_PoseSkeletons(benchmark::State& state, const char* file, const char* animation) {
    auto data = rb::SkeletonLibrary::Default().Get(file);
    if (!data) {
        state.SkipWithError("skeleton file missing");
        return;
    }
    const int count = static_cast<int>(state.range(0));
    std::vector<std::unique_ptr<rb::Skeleton>> skeletons;
    std::vector<std::unique_ptr<rb::AnimationState>> states;
    for (int i = 0; i < count; ++i) {
        skeletons.push_back(std::make_unique<rb::Skeleton>(data));
        states.push_back(std::make_unique<rb::AnimationState>(data));
        states.back()->SetAnimation(0, animation, true);
        states.back()->Update(0.01f * static_cast<float>(i));  // spread the phases
    }
    size_t quads = 0;
    for (auto _ : state) {
        for (int i = 0; i < count; ++i) {
            states[static_cast<size_t>(i)]->Update(1.0f / 60.0f);
            rb::Skeleton& s = *skeletons[static_cast<size_t>(i)];
            s.SetToSetupPose();
            states[static_cast<size_t>(i)]->Apply(s);
            s.UpdateWorldTransform();
            quads += s.Quads().size();
        }
    }
    benchmark::DoNotOptimize(quads);
    state.SetItemsProcessed(state.iterations() * count);
}

BENCHMARK_CAPTURE(BM_PoseSkeletons, ball_idle, "ball", "idle")->Arg(11)->Arg(100);
BENCHMARK_CAPTURE(BM_PoseSkeletons, spider_move, "enemy_spider", "move")->Arg(100);
BENCHMARK_CAPTURE(BM_PoseSkeletons, boss1_stun, "boss1", "stun")->Arg(1);

}  // namespace

BENCHMARK_MAIN();
