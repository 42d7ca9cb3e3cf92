#pragma once
// Base of every dialog: opens over the scene with a short animation on unscaled time, sits on
// its controller's stack while shown, and closes with the reverse animation. Subclasses shape a
// popup through the four callbacks, which run in the order openAction, openCompleteAction,
// closeAction, closeCompleteAction; Show and Close are not virtual.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "game/services/PopupDisplayType.h"

namespace rb {
class Canvas;
class CanvasGroup;
class RectTransform;
class UiImage;
}  // namespace rb

namespace rb::game {

class PopupController;

class BasePopup : public Component {
public:
    static constexpr float DURATION = 0.5f;  // s, every opening and closing animation

    enum class State { Hidden, Opening, Open, Closing };

    PopupDisplayType displayType = PopupDisplayType::Zoom;
    WeakRef<UiImage> shadowBackground;  // the dimming background; the scene lays it out

    EventList<> openAction;          // at the start of Show, before the animation
    EventList<> openCompleteAction;  // when the opening animation ends (never for None)
    EventList<> closeAction;         // at the start of Close, before the animation
    EventList<> closeCompleteAction; // after the popup has left the stack and been hidden

    // The caller activates the popup's object first. Showing a popup that is still up (or still
    // closing) moves it to the top of the stack and plays the opening again.
    void Show(PopupController& controller);
    // Ignored unless the popup is opening or open, so a second tap on a close button cannot
    // take another popup's place on the stack.
    void Close();
    int GetSortingOrder();

    State state() const { return _state; }
    bool IsShowing() const { return _state == State::Opening || _state == State::Open; }
    PopupController* controller() const { return _popupController.Get(); }

    void OnDestroy() override;

private:
    friend class PopupController;
    // The controller renumbers the popups left on its stack when one leaves from below the top.
    void SetSortingOrder(int order);
    Canvas* CanvasPopup();
    CanvasGroup* Group();
    Vector3 SlideStart(PopupDisplayType type) const;
    void StartOpenAnimation();
    void StartCloseAnimation();
    void OpenFinished();
    void CloseStep();
    void KillTween();

    WeakRef<Canvas> _canvasPopup;
    WeakRef<CanvasGroup> _canvasGroup;
    WeakRef<RectTransform> _rectTransform;
    WeakRef<PopupController> _popupController;
    Vector3 _startPosition;
    Tween _tween;
    State _state = State::Hidden;
};

}  // namespace rb::game
