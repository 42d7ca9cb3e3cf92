#pragma once
// The per-scene owner of the popups: the stack of those shown (most recent on top), the
// sorting of their canvases above a shade (its own canvas), the scene lock and the back key.
// The newest controller is Instance(); an earlier one's object is destroyed.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/InstanceSlot.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace rb {
class Canvas;
}

namespace rb::game {

class BasePopup;
class Toast;

class PopupController : public Component, public SingleInstance<PopupController> {
public:
    static constexpr int kSortingStep = 10;  // between stacked popups, and from a popup to its shade

    WeakRef<Canvas> lockSceneCanvas;  // optional; blocks touches on the scene while enabled
    // The canvas that dims beneath the top popup; the controller's own canvas when unset. A
    // canvas of its own, outside the popups' tree, is switched off while no popup is up, and wins
    // the tie with the popup below the top (both sort at 10(k-1)), as an ancestor always loses it.
    WeakRef<Canvas> shade;
    WeakRef<Toast> toast;
    WeakRef<BasePopup> noInternet;
    // Prepares the no-connection popup before it is shown (its own Init).
    EventList<> noInternetInit;
    // The back key with no popup up: the scene's own answer (a level pauses, the menu asks
    // whether to quit).
    std::function<void()> backAtRoot;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // Pushes popup and returns its sorting order, 10 x (popups below it) + 10; the shade goes
    // to 10 x (popups below it). A popup already on the stack is moved to the top, never held
    // twice. Whenever an entry leaves from below the top, the ones above close ranks, so the
    // k-th popup always sorts at 10k and nothing shares an order.
    int CalculatingSortingOrder(BasePopup& popup);
    // Takes the top entry off the stack and puts the shade just below the new top (0 if none).
    void ReleaseStack();
    // Takes this popup's own entry off, wherever it sits, so a lower popup closing first cannot
    // pop the one above it. Popups use this form.
    void ReleaseStack(const BasePopup& closing);
    // Only ever released by the framework; the scene sets the initial state.
    void LockScene(bool active);
    void ShowToast(const std::string& description);
    void ShowToast(const std::string& description, float staySeconds);
    void ShowNoInternet();

    // The top popup still alive, or null.
    BasePopup* Top();
    int StackCount();
    int ShadeSortingOrder();
    // The sorting layer popups take, so they draw among the controller's canvases rather than
    // falling back to the default layer when their order is set.
    std::string SortingLayerName() const;
    // The controller's rectangle (slides start just outside it); the reference screen when it has none.
    Vector2 Size() const;

    // A destroyed popup leaves the stack (BasePopup calls this).
    void Forget(const BasePopup& popup);

private:
    Canvas* CanvasPopup();
    // The shade's canvas when it is not the controller's own one.
    Canvas* SeparateShade();
    void Prune();
    void PlaceShade();
    // After an entry left from below the top: the k-th popup back to 10k.
    void CloseRanks();

    std::vector<WeakRef<BasePopup>> _stackPopup;  // bottom first
    WeakRef<Canvas> _canvasPopup;
};

}  // namespace rb::game
