#include "app/RandomPlayer.h"

#include <algorithm>
#include <utility>

#include "engine/core/ComponentCast.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/InputBindings.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiSystem.h"

namespace rb::app {
namespace {

constexpr int64_t kFinger = 1;

// The object a tap on `g` would work, as the interface routes it: the nearest one up the tree
// that answers a press or a click; null when none does or the widget there is switched off.
GameObject* TapHandler(GameObject* g) {
    for (; g; g = g->parent()) {
        if (!g->activeInHierarchy() || g->IsDestroyed()) return nullptr;
        bool handles = false;
        for (const auto& c : g->components()) {
            if (!c->isActiveAndEnabled()) continue;
            if (auto* s = detail::CastComponent<Selectable>(c.get()); s && !s->IsInteractable()) return nullptr;
            if (detail::CastComponent<IPointerClickHandler>(c.get()) || detail::CastComponent<IPointerDownHandler>(c.get()))
                handles = true;
        }
        if (handles) return g;
    }
    return nullptr;
}

bool TakesPointers(const UiSystem::Entry& e) { return e.graphic->raycastTarget && e.groups.blocksRaycasts; }

// The object a tap at `point` works: the handler of the topmost graphic there that takes pointers.
GameObject* HandlerAt(const std::vector<UiSystem::Entry>& graphics, Vector2 point) {
    for (size_t j = graphics.size(); j-- > 0;)
        if (TakesPointers(graphics[j]) && graphics[j].graphic->HitTest(point)) return TapHandler(graphics[j].graphic->gameObject());
    return nullptr;
}

bool Untouched(const GameObject* handler, const std::vector<std::string>& untouched) {
    return handler && std::find(untouched.begin(), untouched.end(), handler->name) != untouched.end();
}

}  // namespace

RandomPlayer::RandomPlayer(Engine& engine, InputSystem& input, uint64_t seed, std::vector<std::string> untouched)
    : engine_(&engine), input_(&input), random_(seed), untouched_(std::move(untouched)) {}

std::vector<Vector2> RandomPlayer::TappableNow(Engine& engine, const std::vector<std::string>& untouched) {
    const auto graphics = UiSystem::Get(engine).GraphicsInOrder();
    std::vector<Vector2> out;
    std::vector<GameObject*> seen;
    const Rect screen{0, 0, Canvas::kReferenceWidth, Canvas::kReferenceHeight};
    for (const UiSystem::Entry& entry : graphics) {
        if (!TakesPointers(entry)) continue;
        GameObject* handler = TapHandler(entry.graphic->gameObject());
        if (!handler || std::find(seen.begin(), seen.end(), handler) != seen.end()) continue;
        const RectTransform* rect = entry.graphic->rectTransform();
        if (!rect) continue;
        Vector2 middle{};
        for (Vector2 corner : rect->WorldCorners()) middle = middle + corner * 0.25f;
        if (!screen.Contains(middle) || !entry.graphic->HitTest(middle)) continue;
        // On top there: what a finger at its middle works is this very object.
        if (HandlerAt(graphics, middle) != handler) continue;
        seen.push_back(handler);
        if (!Untouched(handler, untouched)) out.push_back(middle);
    }
    return out;
}

void RandomPlayer::Tap(Vector2 point, int holdFrames) {
    input_->PointerDown(kFinger, point, true);
    finger_ = point;
    fingerFrames_ = holdFrames;
}

void RandomPlayer::ToggleKey(Key key) {
    auto it = std::find(held_.begin(), held_.end(), key);
    if (it != held_.end()) {
        input_->KeyUp(key);
        held_.erase(it);
    } else {
        input_->KeyDown(key);
        held_.push_back(key);
    }
}

void RandomPlayer::Step() {
    auto between = [this](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random_); };
    if (finger_ && --fingerFrames_ <= 0) {
        input_->PointerUp(kFinger, *finger_, true);
        finger_.reset();
    }
    if (--wait_ > 0) return;
    wait_ = between(2, 30);
    const double roll = std::uniform_real_distribution<double>(0.0, 1.0)(random_);
    if (roll < 0.40) {
        static constexpr Key kKeys[] = {Key::LeftArrow, Key::RightArrow, Key::UpArrow, Key::UpArrow};
        ToggleKey(kKeys[between(0, 3)]);
        return;
    }
    if (finger_) return;  // one finger at a time; it lifts first
    if (roll < 0.75) {
        const auto targets = TappableNow(*engine_, untouched_);
        if (!targets.empty()) {
            Tap(targets[static_cast<size_t>(between(0, static_cast<int>(targets.size()) - 1))], between(1, 4));
            ++uiTaps_;
            return;
        }
    }
    if (roll < 0.93) {
        const Vector2 point{static_cast<float>(between(0, static_cast<int>(Canvas::kReferenceWidth) - 1)),
                            static_cast<float>(between(0, static_cast<int>(Canvas::kReferenceHeight) - 1))};
        // A stray tap too keeps off what must not be touched.
        if (!Untouched(HandlerAt(UiSystem::Get(*engine_).GraphicsInOrder(), point), untouched_)) Tap(point, between(1, 40));
    } else if (roll < 0.97) {
        // Pressed and let go within one frame: the frame still sees the press and the release.
        const Key key = between(0, 2) == 0 ? Key::P : Key::Escape;
        input_->KeyDown(key);
        input_->KeyUp(key);
    } else {
        input_->FocusLost();
        held_.clear();
        finger_.reset();
    }
}

}  // namespace rb::app
