#include "engine/render/RenderSystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Renderer.h"
#include "engine/render/ScreenLayer.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/TextRasterizer.h"

namespace rb {
namespace {
RenderSystem* current = nullptr;
}

RenderSystem::RenderSystem(Engine& engine, RenderDevice* device) : engine_(engine), device_(device) {
    previous_ = current;
    current = this;
    hook_ = engine_.AddHook(FramePhase::Render, [this] { RenderFrame(); });
}

RenderSystem::~RenderSystem() {
    engine_.RemoveHook(hook_);
    if (current == this) current = previous_;
}

RenderSystem* RenderSystem::Current() { return current; }

void RenderSystem::UpdateVisibility(const std::vector<Renderer*>& renderers) {
    std::vector<Rect> views;
    engine_.scenes().ForEachScene([&](Scene& scene) {
        for (Camera* c : scene.FindObjectsOfType<Camera>())
            if (c->isActiveAndEnabled()) views.push_back(c->ViewRect());
    });

    // Renderers of one object come out of the scene walk side by side; the object hears of a
    // change only when its first renderer comes into view or its last one leaves.
    std::vector<std::pair<WeakRef<GameObject>, bool>> changes;
    size_t i = 0;
    while (i < renderers.size()) {
        GameObject* owner = renderers[i]->gameObject();
        bool before = false, after = false;
        size_t j = i;
        for (; j < renderers.size() && renderers[j]->gameObject() == owner; ++j) {
            Renderer* r = renderers[j];
            before = before || r->isVisible();
            bool seen = false;
            if (auto bounds = r->WorldBounds())
                for (const Rect& v : views)
                    if (v.Overlaps(*bounds)) {
                        seen = true;
                        break;
                    }
            r->SetVisible(seen);
            after = after || seen;
        }
        if (before != after) changes.emplace_back(owner, after);
        i = j;
    }
    for (auto& [ref, visible] : changes) {
        GameObject* go = ref.Get();
        if (!go || go->IsDestroyed()) continue;
        std::vector<WeakRef<Component>> listeners;
        for (const auto& c : go->components()) listeners.emplace_back(c.get());
        for (auto& l : listeners) {
            Component* c = l.Get();
            if (!c || c->IsDestroyed() || !c->isActiveAndEnabled()) continue;
            if (visible) c->OnBecameVisible();
            else c->OnBecameInvisible();
        }
    }
}

void RenderSystem::RenderFrame() {
    std::vector<Renderer*> renderers;
    std::vector<ScreenLayer*> layers;
    engine_.scenes().ForEachScene([&](Scene& scene) {
        for (Renderer* r : scene.FindObjectsOfType<Renderer>())
            if (r->isActiveAndEnabled()) renderers.push_back(r);
        for (ScreenLayer* l : scene.FindObjectsOfType<ScreenLayer>())
            if (l->isActiveAndEnabled()) layers.push_back(l);
    });
    stats_ = {};
    stats_.renderers = static_cast<int>(renderers.size());
    stats_.screenLayers = static_cast<int>(layers.size());
    UpdateVisibility(renderers);
    if (!device_) return;

    Camera* camera = Camera::Main();
    Letterbox lb = device_->letterbox();
    world_.Clear();
    screen_.Clear();
    if (camera) {
        Rect view = camera->ViewRect();
        for (Renderer* r : renderers) {
            if (r->IsDestroyed() || !r->isActiveAndEnabled()) continue;
            auto bounds = r->WorldBounds();
            if (!bounds || !view.Overlaps(*bounds)) continue;
            world_.SetKey(SortingLayers::Order(r->sortingLayerName), r->sortingOrder, r->transform().Position().z);
            r->Draw(world_);
            ++stats_.drawnRenderers;
        }
        world_.Sort();
    }
    std::stable_sort(layers.begin(), layers.end(), [](const ScreenLayer* a, const ScreenLayer* b) {
        return a->ScreenSortingOrder() < b->ScreenSortingOrder();
    });
    ScreenDrawList screen(screen_);
    for (ScreenLayer* l : layers) {
        if (l->IsDestroyed() || !l->isActiveAndEnabled()) continue;
        screen.BeginCanvas(l->ScreenSortingOrder());
        l->DrawScreen(screen);
    }
    screen_.Sort();

    device_->BeginFrame(camera ? camera->backgroundColor : clearColor);
    if (camera) {
        const float ppu = camera->PixelsPerUnit();
        const Vector2 c = camera->Center();
        PixelMap toPixels{lb.scale * ppu, -lb.scale * ppu, lb.x + lb.scale * (640.0f - c.x * ppu),
                          lb.y + lb.scale * (360.0f + c.y * ppu)};
        device_->Draw(world_, toPixels);
    }
    PixelMap canvasToPixels{lb.scale, -lb.scale, static_cast<float>(lb.x), lb.y + 720.0f * lb.scale};
    device_->Draw(screen_, canvasToPixels);
    stats_.drawCalls = device_->drawCalls();
    stats_.triangles = static_cast<int>((world_.indices().size() + screen_.indices().size()) / 3);
    if (present) device_->Present();
    TextRasterizer::Get().EndFrame();
}

std::optional<Image> RenderSystem::Capture() const {
    if (!device_) return std::nullopt;
    return device_->ReadPixels();
}

bool RenderSystem::SaveScreenshot(const std::string& path, std::string& error) const {
    auto frame = Capture();
    if (!frame) {
        error = "no frame to save (no render device)";
        return false;
    }
    return frame->SavePng(path, error);
}

}  // namespace rb
