// links: rb_render rb_core
// Frame cost of the headless back end at 1280x720 on one core: a level's worth of sprites
// (2,000, most of them off screen and culled, as in a level), 200 live particles and a full
// interface of panels and texts. Also the worst case with every sprite on screen, and the
// fill cost of full-screen layers alone.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ScreenLayer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"

namespace rb {
namespace {

// An atlas-like texture: 16 regions of 64x64 px in a 256x256 picture.
std::vector<SpriteRef> MakeSprites() {
    Image img(256, 256);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            // Position relative to the centre of its 64 px cell, from -32 to 31. At x = 70, y = 32
            // this gives cx = -26, cy = 0, and 676 < 900 lies inside the disc. The corners stay
            // fully transparent, so each sprite has both covered and empty pixels.
            int cx = x % 64 - 32, cy = y % 64 - 32;
            bool inside = cx * cx + cy * cy < 30 * 30;
            img.Set(x, y, inside ? Rgba8{static_cast<uint8_t>(x), static_cast<uint8_t>(y), 180, 255} : Rgba8{});
        }
    // All 16 sprites share this one texture, so going from one sprite to another never changes the
    // texture.
    auto tex = std::make_shared<Texture>("bench", std::move(img));
    std::vector<SpriteRef> sprites;
    for (int i = 0; i < 16; ++i) {
        auto s = std::make_shared<Sprite>();
        s->texture = tex;
        // Regions run row by row, four to a row: i = 6 gives x = 128, y = 64.
        s->x = (i % 4) * 64;
        s->y = (i / 4) * 64;
        s->w = s->h = 64;
        sprites.push_back(s);
    }
    return sprites;
}

// A HUD: a top bar, counters, a popup panel with a title, lines of text and two buttons.
class BenchInterface final : public ScreenLayer {
public:
    int ScreenSortingOrder() const override { return 0; }
    // Screen coordinates have y growing upwards: the bar from 650 with a height of 70 ends at the
    // canvas's top edge, 720. The same shapes and texts are asked for on every call, so the
    // interface's load does not vary between frames.
    void DrawScreen(ScreenDrawList& d) override {
        d.FillRect({0, 650, 1280, 70}, Color(0, 0, 0, 0.4f));
        TextStyle small;
        small.fontSize = 28;
        for (int i = 0; i < 4; ++i) {
            d.FillRoundedRect({20.0f + i * 220, 660, 200, 50}, 18, Color(0.1f, 0.2f, 0.4f, 0.8f));
            d.DrawText(i % 2 ? "x 1,250" : "Lv 12", {20.0f + i * 220, 660, 200, 50}, small);
        }
        d.FillRoundedRect({340, 120, 600, 460}, 30, Color(0.95f, 0.9f, 0.8f, 1));
        TextStyle title;
        title.fontSize = 48;
        title.bold = true;
        title.outline = Color(0.3f, 0.1f, 0, 1);
        d.DrawText("Level complete!", {340, 480, 600, 80}, title);
        TextStyle body = small;
        body.color = Color(0.2f, 0.2f, 0.2f, 1);
        // The lines step down by 40 from y = 420 to 220, which is just where the buttons, 80 high
        // from 140, end.
        for (int i = 0; i < 6; ++i) d.DrawText("Coins collected this run: 42", {380, 420.0f - i * 40, 520, 40}, body);
        for (int i = 0; i < 2; ++i) {
            d.FillRoundedRect({390.0f + i * 270, 140, 230, 80}, 24, Color(0.2f, 0.7f, 0.3f, 1));
            d.DrawText(i ? "Next" : "Menu", {390.0f + i * 270, 140, 230, 80}, title);
        }
    }
};

// The render system holds on to the engine and a raw device pointer, so it is declared last:
// members are destroyed in reverse order, and it goes before both.
struct BenchScene {
    Engine engine{{.deterministic = true}};
    std::unique_ptr<RenderDevice> device = RenderDevice::CreateHeadless(1280, 720);
    std::unique_ptr<RenderSystem> system;

    BenchScene(int spriteCount, float levelWidthInViews, bool particles, bool interface) {
        Scene& scene = engine.scenes().CreateEmptyActiveScene();
        GameObject* cam = scene.CreateObject("cam");
        cam->tag = "MainCamera";
        cam->AddComponent<Camera>();
        auto sprites = MakeSprites();
        // A fixed seed gives the same layout on every run, so figures from different builds can be
        // compared.
        RandomGenerator rng(7);
        // 6.4 is 3.6 * 1280 / 720, the half width that goes with the vertical range used below. A
        // width of 8 views spreads the sprites over -51.2 to 51.2, so about 250 of 2,000 have
        // their centres within one view.
        const float halfW = 6.4f * levelWidthInViews;
        for (int i = 0; i < spriteCount; ++i) {
            GameObject* go = scene.CreateObject("s");
            go->transform().SetPosition({rng.Range(-halfW, halfW), rng.Range(-3.6f, 3.6f), rng.Range(-1.0f, 1.0f)});
            // One sprite in four is turned, so the frame mixes upright and rotated quads.
            if (i % 4 == 0) go->transform().SetLocalEulerAngles({0, 0, rng.Range(0.0f, 360.0f)});
            auto* sr = go->AddComponent<SpriteRenderer>();
            sr->sprite = sprites[static_cast<size_t>(i) % sprites.size()];
            sr->sortingOrder = i % 3;
        }
        if (particles) {
            GameObject* fx = scene.CreateObject("fx");
            // Switched off while the settings are filled in and switched on again before Emit, so
            // that the system does not begin with its default settings.
            fx->SetActive(false);
            auto* ps = fx->AddComponent<ParticleSystem>();
            ps->settings.maxParticles = 200;
            ps->settings.emissionRate = 400;
            // Particles this long-lived do not die for the first 100 s of game time. With Emit
            // filling the limit of 200 at once, the number alive stays steady while frames are
            // measured.
            ps->settings.startLifetime = 100.0f;
            ps->settings.startSpeed = {0.05f, 0.3f};
            ps->settings.shapeRadius = 5;
            ps->settings.startSize = {0.1f, 0.3f};
            fx->SetActive(true);
            ps->Emit(200);
        }
        if (interface) scene.CreateObject("hud")->AddComponent<BenchInterface>();
        system = std::make_unique<RenderSystem>(engine, device.get());
        engine.RunFrames(3);  // uploads and text caches are warm, as in play
    }
    // A frame with its pixels: headless frames are otherwise rasterised only when read.
    void Frame() {
        engine.RunFrames(1);
        device->Finish();
    }
};

// Shows what was really drawn next to the time, so that a frame that is cheap because little was
// on screen can be told apart from a fast one.
void Report(benchmark::State& state, BenchScene& s) {
    state.counters["drawn"] = s.system->stats().drawnRenderers;
    state.counters["drawCalls"] = s.system->stats().drawCalls;
    state.counters["triangles"] = s.system->stats().triangles;
}

void BM_LevelFrame(benchmark::State& state) {
    BenchScene s(2000, 8.0f, true, true);
    for (auto _ : state) s.Frame();
    Report(state, s);
}
// Process CPU time adds up the work of every thread, so rasterising handed to other threads would
// still be counted.
BENCHMARK(BM_LevelFrame)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_AllSpritesOnScreen(benchmark::State& state) {
    // The same load as BM_LevelFrame with the sprites spread over one view instead of eight, so
    // the difference between the two is what culling saves.
    BenchScene s(2000, 1.0f, true, true);
    for (auto _ : state) s.Frame();
    Report(state, s);
}
BENCHMARK(BM_AllSpritesOnScreen)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_InterfaceOnly(benchmark::State& state) {
    BenchScene s(0, 1.0f, false, true);
    for (auto _ : state) s.Frame();
    Report(state, s);
}
BENCHMARK(BM_InterfaceOnly)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// Fill cost of one full-canvas layer drawn three ways.
void BM_FullScreenLayer(benchmark::State& state) {
    auto device = RenderDevice::CreateHeadless(1280, 720);
    // The list is filled once, before the loop, so building it is not part of the measured time.
    DrawList list;
    const int kind = static_cast<int>(state.range(0));
    if (kind == 0) list.AddRect({0, 0, 1280, 720}, Color(1, 1, 1, 1));  // opaque solid
    if (kind == 1) list.AddRect({0, 0, 1280, 720}, Color(1, 1, 1, 0.5f));  // blended solid
    if (kind == 2) {  // vertex-coloured gradient
        // Two triangles covering the canvas, red along y = 0 and blue along y = 720, so the colour
        // has to be interpolated across the fill. Every vertex has the same texture coordinate, so
        // the white texture adds no variation.
        Vertex2D v[6] = {{{0, 0}, {0.5f, 0.5f}, Color(1, 0, 0, 1)},    {{1280, 0}, {0.5f, 0.5f}, Color(1, 0, 0, 1)},
                         {{1280, 720}, {0.5f, 0.5f}, Color(0, 0, 1, 1)}, {{0, 0}, {0.5f, 0.5f}, Color(1, 0, 0, 1)},
                         {{1280, 720}, {0.5f, 0.5f}, Color(0, 0, 1, 1)}, {{0, 720}, {0.5f, 0.5f}, Color(0, 0, 1, 1)}};
        list.AddTriangles(*Texture::White(), v, 6);
    }
    // Scale 1 and -1 with an offset of 720 turns the list's upward y into rows counted from the
    // top: y = 650 lands on row 70.
    PixelMap map{1, -1, 0, 720};
    for (auto _ : state) {
        device->BeginFrame(Color::black());
        device->Draw(list, map);
        // Has to stay inside the loop: the headless device makes its pixels only when asked, and
        // without this call the fill cost would go unmeasured.
        device->Finish();
        device->Present();
    }
}
BENCHMARK(BM_FullScreenLayer)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

}  // namespace
}  // namespace rb

BENCHMARK_MAIN();
