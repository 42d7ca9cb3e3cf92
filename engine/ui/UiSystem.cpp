/*
 * Keeps the enabled canvases and one Track per pointer, and serves drawing and input from the same
 * walk over the graphics. GraphicsOf lists one canvas bottom first; BuildDrawList reads that order
 * forwards and Raycast backwards, so hits agree with what is seen. Each frame the hook feeds
 * pointer events to ProcessPointerEvents, which finds the graphic hit, climbs to the nearest
 * object with a fitting handler and sends the call. What must last between events, such as the
 * pressed and hovered objects, is held in the Track through weak references.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <iterator>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandlers.h"

namespace rb {
namespace {

// Right after the input state of the frame is made (the input hook runs at -1000).
constexpr int kUiHookOrder = -900;

// A disabled component does not count, so the search in FindHandler goes on past an object whose
// handlers are all switched off.
template <class H>
bool Handles(const GameObject* g) {
    for (const auto& c : g->components())
        if (c->isActiveAndEnabled() && detail::CastComponent<H>(c.get())) return true;
    return false;
}

// Climbs from the object hit to the nearest one that can handle H, so a press on a label inside a
// button reaches the button.
template <class H>
GameObject* FindHandler(GameObject* from) {
    for (GameObject* g = from; g; g = g->parent())
        if (g->activeInHierarchy() && Handles<H>(g)) return g;
    return nullptr;
}

// Calls every handler of kind H on one object; handlers may add or destroy components.
template <class H, class F>
void Send(GameObject* g, F&& call) {
    if (!g || g->IsDestroyed()) return;
    // The targets are gathered before any call, since a handler may change the component list and
    // upset a loop over it. Components added meanwhile are not called.
    std::vector<WeakRef<Component>> targets;
    for (const auto& c : g->components())
        if (detail::CastComponent<H>(c.get())) targets.emplace_back(c.get());
    for (auto& ref : targets) {
        // Looked up again just before its call: an earlier handler may have destroyed or disabled
        // this one.
        Component* c = ref.Get();
        if (c && c->isActiveAndEnabled()) call(*detail::CastComponent<H>(c));
    }
}

// The object first and the root last; null gives an empty chain, which Hover uses for "over
// nothing".
std::vector<GameObject*> Chain(GameObject* g) {
    std::vector<GameObject*> out;
    for (; g; g = g->parent()) out.push_back(g);
    return out;
}

}  // namespace

UiSystem::UiSystem(Scene& scene) : scene_(&scene) {
    // The hook captures this, so the destructor has to remove it before the object goes.
    hook_ = scene.engine().AddHook(
        FramePhase::BeforeFrame, [this] { ProcessPointerEvents(Input::PointerEvents()); }, kUiHookOrder);
}

UiSystem::~UiSystem() { scene_->engine().RemoveHook(hook_); }

UiSystem& UiSystem::Get(Engine& engine) { return engine.scenes().persistentScene().Service<UiSystem>(); }

void UiSystem::Register(Canvas* canvas) {
    // A canvas listed twice would be drawn twice and hit-tested twice.
    if (!canvases_.Contains(canvas)) canvases_.Add(canvas);
}

void UiSystem::Unregister(Canvas* canvas) { canvases_.Remove(canvas); }

std::vector<Canvas*> UiSystem::CanvasesInOrder() const {
    struct Keyed {
        Canvas* canvas;
        int key;
        int sceneIndex;
    };
    std::vector<Keyed> keyed;
    Scene* persistent = &scene_->engine().scenes().persistentScene();
    Scene* active = scene_->engine().scenes().activeScene();
    // Listed in tree order, persistent scene first; the sort below keeps that order for ties.
    for (Canvas* c : canvases_.Items()) {
        if (!c->isActiveAndEnabled()) continue;
        Scene* s = c->scene();
        if (s != persistent && s != active) continue;  // a scene still loading in the background
        keyed.push_back({c, c->ScreenSortingOrder(), s == persistent ? 0 : 1});
    }
    // The renderer's order for screen layers, so what is hit is what is seen on top.
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        // With equal keys the persistent scene's canvas comes first and so lies underneath;
        // Raycast, going backwards, then tries the active scene's canvas before it.
        if (a.key != b.key) return a.key < b.key;
        return a.sceneIndex < b.sceneIndex;
    });
    std::vector<Canvas*> out;
    for (auto& k : keyed) out.push_back(k.canvas);
    return out;
}

std::vector<UiSystem::Entry> UiSystem::GraphicsOf(Canvas* canvas) {
    std::vector<Entry> out;
    // Depth first through the canvas' own objects, carrying the groups' state down; a nested
    // canvas is a unit of its own.
    GameObject* root = canvas->gameObject();
    // The walk starts at the canvas, so groups on its ancestors must be worked out beforehand or
    // their alpha and blocking would be lost.
    GroupState above = root->parent() ? EvaluateGroups(root->parent()) : GroupState{};
    std::vector<std::pair<GameObject*, GroupState>> stack{{root, above}};
    while (!stack.empty()) {
        // Copied out of the stack, so the values outlive pop_back and the pushes below.
        auto [g, inherited] = stack.back();
        stack.pop_back();
        // Dropping the object here drops its whole subtree, as its children are never pushed.
        if (!g->activeInHierarchy() || g->IsDestroyed()) continue;
        bool nested = false;
        // Any Canvas below the root, enabled or not, ends the walk at that object. The root is
        // exempt, or a canvas would skip itself.
        for (const auto& c : g->components())
            if (g != root && detail::CastComponent<Canvas>(c.get())) nested = true;
        if (nested) continue;
        GroupState here = ApplyGroups(inherited, g);
        for (const auto& c : g->components())
            if (auto* graphic = detail::CastComponent<Graphic>(c.get()); graphic && graphic->isActiveAndEnabled())
                out.push_back({graphic, canvas, here});
        const auto& children = g->children();
        // Pushed in reverse so that the first child is popped first. With children A and B, B goes
        // in before A; A and all its descendants come out before B, which therefore lies on top.
        for (auto it = children.rbegin(); it != children.rend(); ++it) stack.emplace_back(it->get(), here);
    }
    return out;
}

std::vector<UiSystem::Entry> UiSystem::GraphicsInOrder() const {
    std::vector<Entry> out;
    for (Canvas* canvas : CanvasesInOrder()) {
        auto entries = GraphicsOf(canvas);
        out.insert(out.end(), entries.begin(), entries.end());
    }
    return out;
}

Graphic* UiSystem::Raycast(Vector2 point) const {
    auto graphics = GraphicsInOrder();
    for (auto it = graphics.rbegin(); it != graphics.rend(); ++it) {
        Graphic* g = it->graphic;
        // Alpha plays no part: a fully transparent graphic is not drawn but can still take the
        // pointer. The first graphic that passes wins even if nothing on it handles events, so it
        // shields what lies below.
        if (!g->raycastTarget || !it->groups.blocksRaycasts || !g->HitTest(point)) continue;
        return g;
    }
    return nullptr;
}

std::vector<UiDrawItem> UiSystem::BuildDrawList(Canvas* canvas) {
    std::vector<UiDrawItem> out;
    if (!canvas || !canvas->isActiveAndEnabled()) return out;
    int layer = canvas->EffectiveLayer();
    int order = canvas->EffectiveOrder();
    for (const Entry& e : GraphicsOf(canvas)) {
        Graphic* g = e.graphic;
        Color color = g->EffectiveColor();
        color.a *= e.groups.alpha;
        if (color.a <= 0.0f) continue;
        // AppendDraw may add no item or several, so the stamping below covers whatever was added
        // from this index on.
        size_t first = out.size();
        g->AppendDraw(out);
        for (size_t i = first; i < out.size(); ++i) {
            out[i].color = color;
            // The outline has its own alpha and must fade with the text: a graphic at 0.5 in a
            // group at 0.5 has 0.25, which turns an opaque outline's 1 into 0.25.
            if (out[i].outline) out[i].outline->a *= color.a;
            out[i].sortingLayer = layer;
            out[i].sortingOrder = order;
        }
    }
    return out;
}

std::vector<UiDrawItem> UiSystem::BuildDrawList() const {
    std::vector<UiDrawItem> out;
    for (Canvas* canvas : CanvasesInOrder()) {
        auto items = BuildDrawList(canvas);
        std::move(items.begin(), items.end(), std::back_inserter(out));
    }
    return out;
}

// Only the difference between the two parent chains is told. Moving from a button's label to its
// icon leaves the button in both chains, so it gets neither exit nor enter. Exits run from the
// child upwards, then enters from the root downwards.
void UiSystem::Hover(Track& t, GameObject* target, const PointerEventData& data) {
    GameObject* old = t.hovered.Get();
    if (old == target) return;
    auto oldChain = Chain(old);
    auto newChain = Chain(target);
    auto inChain = [](const std::vector<GameObject*>& chain, GameObject* g) {
        return std::find(chain.begin(), chain.end(), g) != chain.end();
    };
    // Set before any call, so a handler that asks HoveredObject gets the new target.
    t.hovered = target;
    for (GameObject* g : oldChain)
        if (!inChain(newChain, g)) Send<IPointerExitHandler>(g, [&](IPointerExitHandler& h) { h.OnPointerExit(data); });
    for (auto it = newChain.rbegin(); it != newChain.rend(); ++it)
        if (!inChain(oldChain, *it))
            Send<IPointerEnterHandler>(*it, [&](IPointerEnterHandler& h) { h.OnPointerEnter(data); });
}

void UiSystem::ProcessPointerEvents(const std::vector<PointerEvent>& events) {
    for (const PointerEvent& ev : events) {
        Track& t = tracks_[ev.id];
        PointerEventData data{ev.id, ev.position, t.pressPosition, ev.isTouch, ev.phase == PointerPhase::Cancel};
        // A cancel is over nothing, and a finger that is not down hovers nothing: no hit test for those.
        bool needsHit = ev.phase != PointerPhase::Cancel && (ev.phase != PointerPhase::Move || !ev.isTouch || t.down);
        Graphic* hit = needsHit ? Raycast(ev.position) : nullptr;
        GameObject* over = hit ? hit->gameObject() : nullptr;
        switch (ev.phase) {
            case PointerPhase::Down: {
                // A second down without an up is ignored, so the first press keeps its targets.
                if (t.down) break;
                t.down = true;
                // data was filled from the track before this press, so both need the new position.
                t.pressPosition = data.pressPosition = ev.position;
                Hover(t, over, data);
                GameObject* downTarget = FindHandler<IPointerDownHandler>(over);
                t.clickTarget = FindHandler<IPointerClickHandler>(over);
                // An object that handles only clicks still counts as pressed, so PressedObject
                // reports it and it can receive the up.
                t.pressed = downTarget ? downTarget : t.clickTarget.Get();
                if (downTarget)
                    Send<IPointerDownHandler>(downTarget, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
                break;
            }
            case PointerPhase::Move:
                if (!ev.isTouch || t.down) Hover(t, over, data);
                break;
            case PointerPhase::Up:
            case PointerPhase::Cancel: {
                // An up or cancel without a press has nothing to release.
                if (!t.down) break;
                t.down = false;
                // Taken out and cleared before the calls, so PressedObject already says null
                // inside the handlers.
                GameObject* pressed = t.pressed.Get();
                GameObject* clickTarget = t.clickTarget.Get();
                t.pressed = nullptr;
                t.clickTarget = nullptr;
                if (pressed) Send<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
                // A click needs the release to resolve to the same handler as the press: pressing
                // a button's label and releasing on its edge both lead to the button and count. Up
                // is sent before click.
                if (!data.canceled && clickTarget && FindHandler<IPointerClickHandler>(over) == clickTarget)
                    Send<IPointerClickHandler>(clickTarget, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
                // A finger that leaves the glass is no longer over anything; the mouse still is.
                if (ev.isTouch || data.canceled) Hover(t, nullptr, data);
                break;
            }
        }
        // A finger's track ends with its touch, and one just made by a touch move without a press
        // goes too. The mouse keeps its track, and with it what it hovers.
        if (ev.isTouch && !tracks_[ev.id].down) tracks_.erase(ev.id);
    }
}

GameObject* UiSystem::PressedObject(int64_t pointerId) const {
    // find, unlike the brackets, adds no track for an unknown pointer.
    auto it = tracks_.find(pointerId);
    return it == tracks_.end() ? nullptr : it->second.pressed.Get();
}

GameObject* UiSystem::HoveredObject(int64_t pointerId) const {
    auto it = tracks_.find(pointerId);
    return it == tracks_.end() ? nullptr : it->second.hovered.Get();
}

}  // namespace rb
