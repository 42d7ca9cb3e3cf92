#include "game/services/PopupWidgets.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiImage.h"
#include "game/menu/ButtonEffect.h"

namespace rb::game::popup_ui {

const Vector2 kScreen{Canvas::kReferenceWidth, Canvas::kReferenceHeight};
const Color kOutline = Color::FromRGBA8(40, 30, 70);
const Color kDark = Color::FromRGBA8(60, 45, 90);

Shell MakeShell(GameObject* popupRoot, const std::string& name, Vector2 panelSize) {
    Shell s;
    s.root = ui::CreateRect(popupRoot, name, {}, kScreen);
    s.root->AddComponent<Canvas>();
    s.root->AddComponent<CanvasGroup>();
    s.touchStop = ui::CreateImage(s.root, "TouchStop", {}, kScreen, Color(0, 0, 0, 0));
    s.touchStop->raycastTarget = true;
    s.container = ui::CreateRect(s.root, "Container", {}, panelSize);
    ui::CreateImage(s.container, "Panel", {}, panelSize, Color::white(), "ui/popup_frame")->raycastTarget = false;
    return s;
}

Text* Label(GameObject* parent, const std::string& name, Vector2 at, Vector2 box, const std::string& text, int size,
            Color color) {
    Text* t = ui::CreateText(parent, name, at, box, text, size);
    t->color = color;
    t->raycastTarget = false;
    return t;
}

Button* PressButton(GameObject* parent, const std::string& name, Vector2 at, Vector2 size, const std::string& face) {
    Button* b = ui::CreateButton(parent, name, at, size, Color::white(), face);
    b->gameObject()->AddComponent<ButtonEffect>();
    return b;
}

Button* TextButton(GameObject* parent, const std::string& name, Vector2 at, Vector2 size, const std::string& face,
                   const std::string& text, int fontSize) {
    Button* b = PressButton(parent, name, at, size, face);
    Label(b->gameObject(), "Label", {0, 4}, size, text, fontSize)->outline = kOutline;
    return b;
}

Toggle* Switch(GameObject* parent, const std::string& name, Vector2 at, const std::string& icon,
               const std::string& caption, const SwitchLook& look) {
    GameObject* cell = ui::CreateRect(parent, name + "Cell", at, look.cell);
    if (!icon.empty())
        ui::CreateImage(cell, "Icon", {0, look.iconY}, {look.iconSize, look.iconSize}, Color::white(), icon)->raycastTarget =
            false;
    Label(cell, "Caption", {0, look.captionY}, {look.cell.x, 36}, caption, look.captionSize, kDark);
    Toggle* t = ui::CreateToggle(cell, name, {0, look.toggleY}, {112, 52}, true);
    if (auto* back = t->GetComponent<UiImage>()) {
        back->spriteName = "ui/toggle_off";
        back->color = Color::white();
    }
    if (auto* knob = dynamic_cast<UiImage*>(t->graphic.Get())) {
        knob->spriteName = "ui/toggle_on";
        knob->color = Color::white();
        knob->gameObject()->GetComponent<RectTransform>()->SetSize({112, 52});
    }
    return t;
}

}  // namespace rb::game::popup_ui
