/*
 * Builds the pieces that popups share as objects under a given parent, and hands back pointers so
 * the caller can wire and adjust them. MakeShell lays down the popup root with its touch-stopper
 * and panel, and TitledShell adds the ribbon and title to that. The button builders all go through
 * PressButton, which attaches the press effect, and then add a word or picture on top. Those
 * additions are made deaf to touches, so a tap on them still belongs to the button. Positions are
 * offsets from the parent's centre, with y pointing up.
 */
#include "game/services/PopupWidgets.h"

#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/SkeletonGraphic.h"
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

// A const at namespace scope is private to its source file by default; the extern declarations in
// the header, included above, are what let other files link to these three.
const Vector2 kScreen{Canvas::kReferenceWidth, Canvas::kReferenceHeight};
const Color kOutline = Color::FromRGBA8(40, 30, 70);
const Color kDark = Color::FromRGBA8(60, 45, 90);

Shell MakeShell(GameObject* popupRoot, const std::string& name, Vector2 panelSize) {
    Shell s;
    s.root = ui::CreateRect(popupRoot, name, {}, kScreen);
    s.root->AddComponent<Canvas>();
    s.root->AddComponent<CanvasGroup>();
    // Alpha is 0, so nothing is seen; raycastTarget is what makes this image swallow taps. It is
    // created before the container so that it lies beneath the panel.
    s.touchStop = ui::CreateImage(s.root, "TouchStop", {}, kScreen, Color(0, 0, 0, 0));
    s.touchStop->raycastTarget = true;
    s.container = ui::CreateRect(s.root, "Container", {}, panelSize);
    // The frame takes no touches itself, so a tap on a bare part of the panel ends at the
    // touch-stopper.
    ui::CreateImage(s.container, "Panel", {}, panelSize, Color::white(), "ui/popup_frame")->raycastTarget = false;
    return s;
}

Shell TitledShell(GameObject* popupRoot, const std::string& name, Vector2 panelSize, const std::string& title) {
    Shell s = MakeShell(popupRoot, name, panelSize);
    const float top = panelSize.y / 2;
    // The ribbon straddles the panel's upper edge. With a panel 500 high, top is 250, the ribbon
    // is centred at 240 and covers 192 to 288, so 38 units stand above the frame.
    ui::CreateImage(s.container, "Ribbon", {0, top - 10}, {420, 96}, Color::white(), "ui/ribbon")->raycastTarget = false;
    Label(s.container, "Title", {0, top - 4}, {400, 70}, title, 46)->outline = kOutline;
    return s;
}

Text* Label(GameObject* parent, const std::string& name, Vector2 at, Vector2 box, const std::string& text, int size,
            Color color) {
    Text* t = ui::CreateText(parent, name, at, box, text, size);
    t->color = color;
    t->raycastTarget = false;
    return t;
}

UiImage* Picture(GameObject* parent, const std::string& name, Vector2 at, Vector2 size, const std::string& sprite,
                 Color color) {
    UiImage* i = ui::CreateImage(parent, name, at, size, color, sprite);
    i->raycastTarget = false;
    return i;
}

Button* PressButton(GameObject* parent, const std::string& name, Vector2 at, Vector2 size, const std::string& face) {
    Button* b = ui::CreateButton(parent, name, at, size, Color::white(), face);
    b->gameObject()->AddComponent<ButtonEffect>();
    return b;
}

Button* IconButton(GameObject* parent, const std::string& name, Vector2 at, float size, const std::string& face,
                   const std::string& icon) {
    Button* b = PressButton(parent, name, at, {size, size}, face);
    UiImage* i = ui::CreateImage(b->gameObject(), "Icon", {0, 4}, {size * 0.55f, size * 0.55f}, Color::white(), icon);
    i->raycastTarget = false;
    return b;
}

Button* CornerClose(GameObject* panel, Vector2 panelSize) {
    // The centre is 45 units in from both edges and the button's half size is 42, which leaves a 3
    // unit margin. On a 600x400 panel the centre is (255, 155).
    return IconButton(panel, "CloseButton", {panelSize.x / 2 - 45, panelSize.y / 2 - 45}, 84, "ui/button_round_red",
                      "ui/icon_close");
}

SkeletonAnimation* BallView(GameObject* parent, const std::string& name, Vector2 at, float size, const std::string& skin) {
    GameObject* view = ui::CreateRect(parent, name, at, {size, size});
    auto* skeleton = view->AddComponent<SkeletonAnimation>("ball", skin);
    skeleton->unscaledTime = true;
    auto* graphic = view->AddComponent<SkeletonGraphic>();
    // Scales the skeleton to fill its box: at size 100 one unit becomes 83 canvas units, and 1.2
    // units come to 99.6.
    graphic->canvasUnitsPerUnit = size * 0.83f;  // the painted ball is 1.2 units across
    graphic->raycastTarget = false;
    return skeleton;
}

Button* TextButton(GameObject* parent, const std::string& name, Vector2 at, Vector2 size, const std::string& face,
                   const std::string& text, int fontSize) {
    Button* b = PressButton(parent, name, at, size, face);
    Label(b->gameObject(), "Label", {0, 4}, size, text, fontSize)->outline = kOutline;
    return b;
}

Button* VideoButton(GameObject* parent, const std::string& name, Vector2 at, Vector2 size, const std::string& face,
                    const std::string& text, int fontSize) {
    // The mark sits at the left end and the word is centred in the rest, so a narrow button
    // keeps both clear of each other.
    constexpr float kMark = 48, kInset = 14;
    Button* b = PressButton(parent, name, at, size, face);
    Picture(b->gameObject(), "AdIcon", {-size.x / 2 + kInset + kMark / 2, 4}, {kMark, kMark}, "ui/icon_ads");
    // For a button 200 wide the mark is centred at -62 and covers -86 to -38. The word then runs
    // from -34 to 86, a box 120 wide centred at 26.
    const float wordLeft = -size.x / 2 + kInset + kMark + 4;
    const float wordRight = size.x / 2 - kInset;
    Label(b->gameObject(), "Label", {(wordLeft + wordRight) / 2, 4}, {wordRight - wordLeft, size.y}, text, fontSize)->outline =
        kOutline;
    return b;
}

std::string SkinDisplayName(std::string skin) {
    // Changes a plain a-z first letter without consulting the locale; an empty name, or one
    // starting with anything else, comes back as it was.
    if (!skin.empty() && skin[0] >= 'a' && skin[0] <= 'z') skin[0] = static_cast<char>(skin[0] - 'a' + 'A');
    return skin;
}

Toggle* Switch(GameObject* parent, const std::string& name, Vector2 at, const std::string& icon,
               const std::string& caption, const SwitchLook& look) {
    // The cell takes the suffixed name and the toggle inside keeps the plain one. With the default
    // look the rows stack without overlapping: icon 8 to 92, caption -28 to 8, track -86 to -34,
    // inside a cell reaching from -95 to 95.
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
        // The knob is stretched to the full track size, so the "on" picture covers the "off"
        // picture completely whenever the check graphic is shown.
        knob->gameObject()->GetComponent<RectTransform>()->SetSize({112, 52});
    }
    return t;
}

}  // namespace rb::game::popup_ui
