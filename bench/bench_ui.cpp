// links: rb_ui rb_input rb_render rb_core
// Frame cost of the interface in a busy level: a HUD and a popup of a few hundred widgets over
// a scene of thousands of objects. Figures: routing one tap (hit test through every canvas),
// building the draw items, and drawing every canvas into a screen list.
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/InputSystem.h"
#include "engine/render/DrawList.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"

namespace {

struct BusyScreen {
    rb::Engine engine{{.deterministic = true}};
    rb::InputSystem input{engine};
    rb::Scene& scene = engine.scenes().CreateEmptyActiveScene("Level 12");
    std::vector<rb::Canvas*> canvases;
    int clicks = 0;

    explicit BusyScreen(int widgetsPerCanvas) {
        for (int i = 0; i < 3000; ++i) scene.CreateObject("prop " + std::to_string(i));
        for (int c = 0; c < 3; ++c) {
            rb::Canvas* canvas = rb::ui::CreateCanvas(scene, "canvas " + std::to_string(c), c * 10);
            canvases.push_back(canvas);
            for (int i = 0; i < widgetsPerCanvas; ++i) {
                float x = static_cast<float>((i * 37) % 1200 - 600), y = static_cast<float>((i * 53) % 680 - 340);
                rb::Button* b = rb::ui::CreateButton(canvas->gameObject(), "b", {x, y}, {60, 40});
                b->onClick.AddListener([this] { ++clicks; });
                rb::ui::CreateText(b->gameObject(), "t", {0, 0}, {60, 40}, "99", 20)->raycastTarget = false;
            }
        }
        engine.RunFrames(1);
    }
};

void BM_TapRouting(benchmark::State& state) {
    BusyScreen s(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        s.input.PointerDown(1, {640, 360}, true);
        s.input.PointerUp(1, {640, 360}, true);
        s.engine.RunFrames(1);
    }
    benchmark::DoNotOptimize(s.clicks);
    state.SetLabel(std::to_string(3 * state.range(0) * 2) + " graphics");
}
BENCHMARK(BM_TapRouting)->Arg(50)->Arg(200);

void BM_BuildDrawList(benchmark::State& state) {
    BusyScreen s(static_cast<int>(state.range(0)));
    rb::UiSystem& ui = rb::UiSystem::Get(s.engine);
    for (auto _ : state) {
        auto items = ui.BuildDrawList();
        benchmark::DoNotOptimize(items.data());
    }
}
BENCHMARK(BM_BuildDrawList)->Arg(50)->Arg(200);

void BM_DrawCanvases(benchmark::State& state) {
    BusyScreen s(static_cast<int>(state.range(0)));
    for (auto& c : s.canvases)
        for (auto* t : c->gameObject()->GetComponentsInChildren<rb::Text>()) t->text.clear();  // quads only: no font needed
    rb::DrawList list;
    for (auto _ : state) {
        list.Clear();
        rb::ScreenDrawList screen(list);
        for (rb::Canvas* c : s.canvases) c->DrawScreen(screen);
        list.Sort();
        benchmark::DoNotOptimize(list.vertices().data());
    }
}
BENCHMARK(BM_DrawCanvases)->Arg(50)->Arg(200);

}  // namespace

BENCHMARK_MAIN();
