/*
 * Creates the canvases and the toast that a scene's popups share, and connects them to one
 * PopupController. Three full-screen canvases are made in a fixed order: an input lock, the popup
 * root and the shade; the lock and the shade start disabled. The returned PopupLayer holds plain
 * pointers into the scene, so it is valid only as long as those objects live.
 */
#include "game/scenes/PopupLayer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiImage.h"
#include "game/services/PlayerNotices.h"
#include "game/services/PopupController.h"
#include "game/services/Toast.h"

namespace rb::game {

namespace {
constexpr float kToastStaySeconds = 1.5f;
const Color kShadeColor{0, 0, 0, 0.55f};
const Vector2 kToastSize{720, 110};
const Vector2 kToastPosition{0, -220};  // below the middle of the screen
}  // namespace

PopupLayer BuildPopupLayer(Scene& scene) {
    PopupLayer layer;
    // Under the popups, over the scene's own interface.
    Canvas* lock = ui::CreateCanvas(scene, "LockSceneCanvas", 0, "UI");
    lock->gameObject()->GetComponent<RectTransform>()->SetSize({Canvas::kReferenceWidth, Canvas::kReferenceHeight});
    // Fully transparent but a raycast target: when the canvas is enabled it stops presses from
    // reaching the interface below without changing the picture.
    UiImage* blocker = ui::CreateImage(lock->gameObject(), "Blocker", {}, {Canvas::kReferenceWidth, Canvas::kReferenceHeight},
                                       Color{0, 0, 0, 0});
    blocker->raycastTarget = true;
    lock->SetEnabled(false);
    layer.lockSceneCanvas = lock;

    Canvas* canvas = ui::CreateCanvas(scene, "PopupCanvas", 0, "UI");
    canvas->gameObject()->GetComponent<RectTransform>()->SetSize({Canvas::kReferenceWidth, Canvas::kReferenceHeight});
    layer.root = canvas->gameObject();
    layer.controller = layer.root->AddComponent<PopupController>();
    layer.controller->lockSceneCanvas = lock;
    // Shares the popup root with the controller, so it lives and dies with the popups.
    layer.root->AddComponent<NoticeBoard>();

    // A root of its own made after the popup canvas: at the order it shares with the popup below
    // the top, tree order puts it above that popup.
    Canvas* shade = ui::CreateCanvas(scene, "PopupShade", 0, "UI");
    shade->gameObject()->GetComponent<RectTransform>()->SetSize({Canvas::kReferenceWidth, Canvas::kReferenceHeight});
    layer.shade = ui::CreateImage(shade->gameObject(), "Shade", {}, {Canvas::kReferenceWidth, Canvas::kReferenceHeight},
                                  kShadeColor);
    // The dim also takes the presses that miss the popup above it.
    layer.shade->raycastTarget = true;
    shade->SetEnabled(false);
    layer.controller->shade = shade;

    // The toast hangs under the popup root but has a Canvas of its own, so it can be sorted apart
    // from the popups, and a CanvasGroup, which lets the whole box fade as one.
    GameObject* toastObject = ui::CreateRect(layer.root, "Toast", kToastPosition, kToastSize);
    toastObject->AddComponent<Canvas>();
    toastObject->AddComponent<CanvasGroup>();
    ui::CreateImage(toastObject, "Background", {}, kToastSize, Color{0.11f, 0.1f, 0.23f, 0.85f}, "ui/counter");
    Text* label = ui::CreateText(toastObject, "Description", {}, {kToastSize.x - 40, kToastSize.y - 20}, "", 34);
    label->color = Color::white();
    Toast* toast = toastObject->AddComponent<Toast>();
    toast->descriptionTxt = label;
    toast->stayDuration = kToastStaySeconds;
    toast->displayType = PopupDisplayType::FadeIn;
    // Switched off only after its text, duration and display type are set, and hidden until it is
    // first shown.
    toastObject->SetActive(false);
    layer.controller->toast = toast;
    layer.toast = toast;
    return layer;
}

}  // namespace rb::game
