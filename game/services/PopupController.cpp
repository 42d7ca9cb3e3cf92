/*
 * Keeps the shown popups in a stack of weak references and derives canvas orders from their
 * positions. A popup enters through CalculatingSortingOrder and leaves through ReleaseStack or
 * Forget, which also move the shade. Popups can be destroyed while still listed, so dead entries
 * are pruned before any entry is dereferenced.
 */
#include "game/services/PopupController.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/services/BasePopup.h"
#include "game/services/Toast.h"

namespace rb::game {

void PopupController::Awake() { ClaimInstance(); }

void PopupController::OnDestroy() {
    // A shade left on would dim the screen with nothing above it.
    if (Canvas* s = SeparateShade()) s->SetEnabled(false);
    ReleaseInstance();
}

Canvas* PopupController::CanvasPopup() {
    // Looked up on each call, so a shade set later, or destroyed, takes effect at once; only the
    // controller's own canvas is cached.
    if (Canvas* s = shade.Get()) return s;
    if (!_canvasPopup) _canvasPopup = gameObject()->GetComponent<Canvas>();
    return _canvasPopup.Get();
}

Canvas* PopupController::SeparateShade() {
    Canvas* s = shade.Get();
    return s && s->gameObject() != gameObject() ? s : nullptr;
}

std::string PopupController::SortingLayerName() const {
    const Canvas* c = gameObject()->GetComponent<Canvas>();
    while (c && !c->overrideSorting && c->ParentCanvas()) c = c->ParentCanvas();
    return c ? c->sortingLayerName : std::string("Default");
}

void PopupController::Prune() {
    std::erase_if(_stackPopup, [](const WeakRef<BasePopup>& p) { return !p; });
}

void PopupController::CloseRanks() {
    Prune();
    for (size_t i = 0; i < _stackPopup.size(); ++i) _stackPopup[i]->SetSortingOrder(kSortingStep * static_cast<int>(i + 1));
}

void PopupController::PlaceShade() {
    Prune();
    Canvas* c = CanvasPopup();
    if (!c) return;
    BasePopup* top = _stackPopup.empty() ? nullptr : _stackPopup.back().Get();
    // Reads the top popup's current order, so CloseRanks has to run first when positions changed:
    // a top at 30 puts the shade at 20.
    c->SetSortingOrder(top ? top->GetSortingOrder() - kSortingStep : 0);
    if (c == SeparateShade()) c->SetEnabled(top != nullptr);
}

// The caller must apply the returned order. With A, B, C at 10, 20, 30, showing A again moves B to
// 10 and C to 20, puts the shade at 20 and returns 30. PlaceShade would not do here, as it reads
// the top's order, which is not set yet.
int PopupController::CalculatingSortingOrder(BasePopup& popup) {
    Prune();
    if (std::erase_if(_stackPopup, [&](const WeakRef<BasePopup>& p) { return p == &popup; }) > 0) CloseRanks();
    int below = static_cast<int>(_stackPopup.size());
    if (Canvas* c = CanvasPopup()) c->SetSortingOrder(kSortingStep * below);
    if (Canvas* s = SeparateShade()) s->SetEnabled(true);
    _stackPopup.emplace_back(&popup);
    return kSortingStep * below + kSortingStep;
}

void PopupController::ReleaseStack() {
    Prune();
    if (!_stackPopup.empty()) _stackPopup.pop_back();
    PlaceShade();
}

void PopupController::ReleaseStack(const BasePopup& closing) {
    Prune();
    auto it = std::find_if(_stackPopup.rbegin(), _stackPopup.rend(),
                           [&](const WeakRef<BasePopup>& p) { return p == &closing; });
    if (it != _stackPopup.rend()) {
        bool wasTop = it == _stackPopup.rbegin();
        // Turns the reverse iterator into a forward one at the same element. Closing B in A, B, C
        // leaves A at 10, moves C from 30 to 20 and puts the shade at 10.
        _stackPopup.erase(std::next(it).base());
        if (!wasTop) CloseRanks();
    }
    PlaceShade();
}

void PopupController::Forget(const BasePopup& popup) {
    auto before = _stackPopup.size();
    // Dead entries are removed in the same pass, after the size was noted, so a popup whose
    // reference already reads null still counts as a change and the ranks close.
    std::erase_if(_stackPopup, [&](const WeakRef<BasePopup>& p) { return !p || p == &popup; });
    if (_stackPopup.size() == before) return;
    CloseRanks();
    PlaceShade();
}

void PopupController::LockScene(bool active) {
    if (Canvas* lock = lockSceneCanvas.Get()) lock->SetEnabled(active);
}

void PopupController::ShowToast(const std::string& description) { ShowToast(description, 0); }

void PopupController::ShowToast(const std::string& description, float staySeconds) {
    Toast* t = toast.Get();
    if (!t) return;
    t->gameObject()->SetActive(true);
    t->Initialized(description, staySeconds);
    t->Show(*this);
}

void PopupController::ShowNoInternet() {
    BasePopup* p = noInternet.Get();
    if (!p) return;
    noInternetInit.Invoke();
    p->gameObject()->SetActive(true);
    p->Show(*this);
}

BasePopup* PopupController::Top() {
    Prune();
    return _stackPopup.empty() ? nullptr : _stackPopup.back().Get();
}

int PopupController::StackCount() {
    Prune();
    return static_cast<int>(_stackPopup.size());
}

int PopupController::ShadeSortingOrder() {
    Canvas* c = CanvasPopup();
    return c ? c->sortingOrder : 0;
}

Vector2 PopupController::Size() const {
    if (const RectTransform* r = gameObject()->GetComponent<RectTransform>()) return r->Size();
    return {Canvas::kReferenceWidth, Canvas::kReferenceHeight};
}

void PopupController::Update() {
    if (!Input::BackReleased()) return;
    if (BasePopup* top = Top()) {
        top->Close();
        return;
    }
    LockScene(false);
    if (backAtRoot) backAtRoot();
}

}  // namespace rb::game
