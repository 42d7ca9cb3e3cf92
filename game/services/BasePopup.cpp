/*
 * Runs a popup from Show to Close around one tween and one state. Show takes the controller, gets
 * a sorting order from it, runs openAction and starts the animation, whose end reaches
 * OpenFinished and releases the controller's scene lock. Close runs closeAction and plays the way
 * back, ending in CloseStep, which leaves the stack, hides the object and reports completion. Both
 * directions share _tween, so starting one first kills the other, and _state decides whether Close
 * has any effect.
 */
#include "game/services/BasePopup.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/services/PopupController.h"

namespace rb::game {

namespace {
constexpr float kSlideMargin = 100.0f;  // canvas units past the controller's edge
// Ends of the draw for Random; an enumerator placed between them becomes a possible pick, so it
// needs an animation below.
constexpr int kFirstDrawnType = static_cast<int>(PopupDisplayType::Zoom);
constexpr int kLastDrawnType = static_cast<int>(PopupDisplayType::FadeIn);

bool IsSlide(PopupDisplayType t) {
    return t == PopupDisplayType::LeftToRight || t == PopupDisplayType::RightToLeft ||
           t == PopupDisplayType::UptoBottom || t == PopupDisplayType::BottomToUp;
}
}  // namespace

Canvas* BasePopup::CanvasPopup() {
    if (!_canvasPopup) {
        Canvas* c = gameObject()->GetComponent<Canvas>();
        // A popup without its own canvas could not sort above the shade.
        _canvasPopup = c ? c : gameObject()->AddComponent<Canvas>();
    }
    return _canvasPopup.Get();
}

CanvasGroup* BasePopup::Group() {
    if (!_canvasGroup) {
        CanvasGroup* g = gameObject()->GetComponent<CanvasGroup>();
        _canvasGroup = g ? g : gameObject()->AddComponent<CanvasGroup>();
    }
    return _canvasGroup.Get();
}

// Asking for the order may add a Canvas, because CanvasPopup creates a missing one.
int BasePopup::GetSortingOrder() { return CanvasPopup()->sortingOrder; }

void BasePopup::SetSortingOrder(int order) {
    Canvas* c = CanvasPopup();
    // Setting the order alone would put the canvas on the default layer, under its controller's.
    if (PopupController* pc = _popupController.Get()) c->SetSortingLayer(pc->SortingLayerName());
    c->SetSortingOrder(order);
}

void BasePopup::Show(PopupController& controller) {
    _popupController = &controller;
    SetSortingOrder(controller.CalculatingSortingOrder(*this));
    // The pick replaces Random in displayType, so closing reverses the animation that opened, and
    // later calls to Show repeat it.
    if (displayType == PopupDisplayType::Random)
        displayType = static_cast<PopupDisplayType>(scene()->engine().random().Range(kFirstDrawnType, kLastDrawnType + 1));
    // _state changes only after this, so a Close called from openAction on a hidden popup is
    // ignored.
    openAction.Invoke();
    StartOpenAnimation();
}

void BasePopup::Close() {
    if (!IsShowing()) return;
    closeAction.Invoke();
    // closeAction may have reopened or closed the popup itself.
    if (!IsShowing()) return;
    StartCloseAnimation();
}

void BasePopup::KillTween() {
    _tween.Kill();
    _tween = {};
}

// Gives the off-screen end of a slide, relative to the rest position at zero: with a controller
// 800 units wide, LeftToRight gives x = -100 - 800 = -900 and RightToLeft gives 900.
Vector3 BasePopup::SlideStart(PopupDisplayType type) const {
    PopupController* c = _popupController.Get();
    Vector2 size = c ? c->Size() : Vector2{Canvas::kReferenceWidth, Canvas::kReferenceHeight};
    switch (type) {
        case PopupDisplayType::LeftToRight: return {-kSlideMargin - size.x, 0, 0};
        case PopupDisplayType::RightToLeft: return {size.x + kSlideMargin, 0, 0};
        case PopupDisplayType::UptoBottom: return {0, size.y + kSlideMargin, 0};
        case PopupDisplayType::BottomToUp: return {0, -kSlideMargin - size.y, 0};
        default: return {};
    }
}

void BasePopup::StartOpenAnimation() {
    KillTween();
    _state = State::Opening;
    Transform& t = transform();
    // The end callback holds the popup weakly, so it does nothing once the popup is gone.
    WeakRef<BasePopup> self(this);
    auto finished = [self] {
        if (BasePopup* p = self.Get()) p->OpenFinished();
    };
    if (displayType == PopupDisplayType::None) {
        // Up at once, but nothing "completes": the lock stays and openCompleteAction never runs.
        _state = State::Open;
        return;
    }
    if (displayType == PopupDisplayType::Zoom) {
        t.SetLocalScale({0, 0, 0});
        _tween = Tweens::Scale(t, 1.0f, DURATION).SetEase(Ease::OutBack);
    } else if (displayType == PopupDisplayType::FadeIn) {
        CanvasGroup* g = Group();
        g->SetAlpha(0.0f);
        WeakRef<CanvasGroup> group(g);
        _tween = Tweens::Value(0.0f, 1.0f, DURATION, [group](float a) {
                     if (CanvasGroup* cg = group.Get()) cg->SetAlpha(a);
                 }).SetTarget(*gameObject()).SetEase(Ease::OutBack);
    } else if (IsSlide(displayType)) {
        _startPosition = SlideStart(displayType);
        t.SetLocalPosition(_startPosition);
        _tween = Tweens::LocalMove(t, {0, 0, 0}, DURATION).SetEase(Ease::OutQuad);
    }
    _tween.SetUpdate(true).OnComplete(finished);
}

void BasePopup::OpenFinished() {
    // Cleared before the callback: openCompleteAction may call Close, whose new tween must not be
    // wiped afterwards.
    _tween = {};
    _state = State::Open;
    if (PopupController* c = _popupController.Get()) c->LockScene(false);
    openCompleteAction.Invoke();
}

void BasePopup::StartCloseAnimation() {
    KillTween();
    _state = State::Closing;
    Transform& t = transform();
    WeakRef<BasePopup> self(this);
    auto finished = [self] {
        if (BasePopup* p = self.Get()) p->CloseStep();
    };
    // Without an animation everything ends within Close itself, so closeCompleteAction runs before
    // Close returns.
    if (displayType == PopupDisplayType::None) {
        CloseStep();
        return;
    }
    if (displayType == PopupDisplayType::Zoom) {
        // Closing during the opening jumps to full size first, whereas the fade below starts from
        // its current alpha and a slide from its current position.
        t.SetLocalScale({1, 1, 1});
        _tween = Tweens::Scale(t, 0.0f, DURATION).SetEase(Ease::InBack);
    } else if (displayType == PopupDisplayType::FadeIn) {
        CanvasGroup* g = Group();
        WeakRef<CanvasGroup> group(g);
        _tween = Tweens::Value(g->alpha, 0.0f, DURATION, [group](float a) {
                     if (CanvasGroup* cg = group.Get()) cg->SetAlpha(a);
                 }).SetTarget(*gameObject()).SetEase(Ease::InBack);
    } else {
        _tween = Tweens::LocalMove(t, _startPosition, DURATION).SetEase(Ease::InQuad);
    }
    _tween.SetUpdate(true).OnComplete(finished);
}

void BasePopup::CloseStep() {
    _tween = {};
    _state = State::Hidden;
    if (PopupController* c = _popupController.Get()) c->ReleaseStack(*this);
    gameObject()->SetActive(false);
    // Comes last so that a handler can activate and show the popup again without SetActive(false)
    // undoing it.
    closeCompleteAction.Invoke();
}

// A destroyed popup leaves its controller through Forget, and neither close callback is invoked
// from here.
void BasePopup::OnDestroy() {
    KillTween();
    if (PopupController* c = _popupController.Get()) c->Forget(*this);
}

}  // namespace rb::game
