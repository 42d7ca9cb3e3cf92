/*
 * Turns the registry's live cameras, renderers and screen layers into one frame when the engine's
 * Render phase runs. The visibility pass goes first: its listeners may destroy, disable or move
 * things, and it leaves a box per renderer for the culling that follows. World renderers then fill
 * one draw list and screen layers another; both are sorted, mapped to pixels and handed to the
 * device, world first. Without a device the work stops after visibility.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/Renderer.h"
#include "engine/render/ScreenLayer.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/TextRasterizer.h"

namespace rb {
namespace {
RenderSystem* current = nullptr;
}

RenderSystem::RenderSystem(Engine& engine, RenderDevice* device) : engine_(engine), device_(device) {
    // The newest system becomes current and remembers the one before it, so destroying systems in
    // reverse order of creation brings the earlier one back.
    previous_ = current;
    current = this;
    hook_ = engine_.AddHook(FramePhase::Render, [this] { RenderFrame(); });
}

RenderSystem::~RenderSystem() {
    // The hook's lambda holds `this`, so it must go before the object does.
    engine_.RemoveHook(hook_);
    if (current == this) current = previous_;
}

RenderSystem* RenderSystem::Current() { return current; }

namespace {
// A renderer on this object is seen (disabled renderers never are).
bool AnyRendererVisible(const GameObject& go) {
    for (const auto& c : go.components())
        if (const Renderer* r = detail::CastComponent<Renderer>(c.get()); r && r->isVisible()) return true;
    return false;
}
}  // namespace

void RenderSystem::UpdateVisibility(const std::vector<Renderer*>& renderers, const std::vector<Rect>& views) {
    // One entry per renderer, even when it has no box, so index i here matches index i of the list
    // in RenderFrame.
    bounds_.clear();
    std::vector<Renderer*> flipped;
    for (Renderer* r : renderers) {
        auto bounds = r->WorldBounds();
        bounds_.push_back(bounds);
        bool seen = false;
        if (bounds)
            for (const Rect& v : views)
                if (v.Overlaps(*bounds)) {
                    seen = true;
                    break;
                }
        // Only noted here: the flags must keep their old values until each owner's earlier state
        // is read below.
        if (seen != r->isVisible()) flipped.push_back(r);
    }
    if (flipped.empty()) return;

    // An object hears of a change only when its first renderer comes into view or its last one
    // leaves: compare what its renderers showed before and after the flips.
    struct Owner {
        // `go` serves until the listeners run; they may destroy objects, so from then on only the
        // weak reference is followed.
        WeakRef<GameObject> ref;
        GameObject* go;
        bool before;
    };
    std::vector<Owner> owners;
    for (Renderer* r : flipped) {
        GameObject* go = r->gameObject();
        bool known = false;
        for (const Owner& o : owners) known = known || o.go == go;
        if (!known) owners.push_back({go, go, AnyRendererVisible(*go)});
    }
    // All flags change before any result is read. If one renderer leaves view as another on the
    // same object enters, before and after are both true and no call is made.
    for (Renderer* r : flipped) r->SetVisible(!r->isVisible());
    std::vector<std::pair<WeakRef<GameObject>, bool>> changes;
    for (Owner& o : owners) {
        bool after = AnyRendererVisible(*o.go);
        if (after != o.before) changes.emplace_back(std::move(o.ref), after);
    }
    for (auto& [ref, visible] : changes) {
        GameObject* go = ref.Get();
        if (!go || go->IsDestroyed()) continue;
        // Gathered first and held weakly, because a callback may add, remove or destroy
        // components.
        std::vector<WeakRef<Component>> listeners;
        for (const auto& c : go->components())
            if (c->listensToVisibility()) listeners.emplace_back(c.get());
        for (auto& l : listeners) {
            Component* c = l.Get();
            if (!c || c->IsDestroyed() || !c->isActiveAndEnabled()) continue;
            if (visible) c->OnBecameVisible();
            else c->OnBecameInvisible();
        }
        boundsStale_ = true;  // a listener may have moved or changed what is drawn
    }
}

void RenderSystem::RenderFrame() {
    RenderRegistry& registry = RenderRegistry::Get(engine_);
    const Scene* active = engine_.scenes().activeScene();
    // What a walk of the loaded scenes would find: enabled, active, not being destroyed.
    auto live = [active](const Component* c) {
        const Scene* s = c->scene();
        return (s == active || s->isPersistent()) && c->isActiveAndEnabled() && !c->gameObject()->IsDestroyed();
    };
    std::vector<Renderer*>& renderers = frameRenderers_;
    renderers.clear();
    for (Renderer* r : registry.renderers.Items())
        if (live(r)) renderers.push_back(r);
    std::vector<std::pair<int, ScreenLayer*>> layers;
    for (ScreenLayer* l : registry.screenLayers.Items())
        if (live(l)) layers.emplace_back(0, l);
    std::vector<Rect> views;
    for (Camera* c : registry.cameras.Items())
        if (live(c)) views.push_back(c->ViewRect());
    stats_ = {};
    stats_.renderers = static_cast<int>(renderers.size());
    stats_.screenLayers = static_cast<int>(layers.size());
    boundsStale_ = false;
    UpdateVisibility(renderers, views);
    if (!device_) return;

    Camera* camera = Camera::Main();
    Letterbox lb = device_->letterbox();
    world_.Clear();
    screen_.Clear();
    if (camera) {
        Rect view = camera->ViewRect();
        const float m = DrawList::kCullMargin;
        world_.SetCullRect(Rect{view.x - m, view.y - m, view.width + 2 * m, view.height + 2 * m});
        for (size_t i = 0; i < renderers.size(); ++i) {
            Renderer* r = renderers[i];
            if (r->IsDestroyed() || !r->isActiveAndEnabled()) continue;
            // The saved boxes hold unless a listener ran; then each box is asked for again.
            auto bounds = boundsStale_ ? r->WorldBounds() : bounds_[i];
            if (!bounds || !view.Overlaps(*bounds)) continue;
            world_.SetKey(r->SortingLayerOrder(), r->sortingOrder, r->transform().Position().z);
            r->Draw(world_);
            ++stats_.drawnRenderers;
        }
        world_.SetCullRect(std::nullopt);
        world_.Sort();
    }
    // Each order is read once, after the visibility listeners, so the sort compares fixed numbers;
    // equal keys keep the registry's order.
    for (auto& [key, l] : layers) key = l->ScreenSortingOrder();
    std::stable_sort(layers.begin(), layers.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    ScreenDrawList screen(screen_);
    for (auto& [key, l] : layers) {
        if (l->IsDestroyed() || !l->isActiveAndEnabled()) continue;
        screen.BeginCanvas(key);
        l->DrawScreen(screen);
    }
    screen_.Sort();

    device_->BeginFrame(camera ? camera->backgroundColor : clearColor);
    if (camera) {
        const float ppu = camera->PixelsPerUnit();
        const Vector2 c = camera->Center();
        // The camera's centre lands on the canvas centre (640, 360), and y is negated because
        // world y points up and pixel y down. With scale 1, no bars, 100 pixels per unit and
        // centre (2, 1), world (3, 2) gives x = 300 + 440 = 740 and y = -200 + 460 = 260.
        PixelMap toPixels{lb.scale * ppu, -lb.scale * ppu, lb.x + lb.scale * (640.0f - c.x * ppu),
                          lb.y + lb.scale * (360.0f + c.y * ppu)};
        device_->Draw(world_, toPixels);
    }
    // Canvas y also points up: 0 lands on the bottom edge of the letterboxed area and 720 on its
    // top edge.
    PixelMap canvasToPixels{lb.scale, -lb.scale, static_cast<float>(lb.x), lb.y + 720.0f * lb.scale};
    device_->Draw(screen_, canvasToPixels);
    stats_.drawCalls = device_->drawCalls();
    // Three indices make a triangle. With no camera world_ stayed empty, so only the screen list
    // counts.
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
