#pragma once
// The common pieces of the game's popups on the 1280x720 canvas: the popup object with its
// canvas, the clear touch-stopper and the zooming panel; outlined labels; pressable buttons;
// settings switches. The popup layer draws the one dim beneath the top popup, so a popup
// carries none of its own.
#include <string>

#include "engine/core/Math.h"
#include "game/services/PopupDisplayType.h"

namespace rb {
class Button;
class GameObject;
class SkeletonAnimation;
class Text;
class Toggle;
class UiImage;
}  // namespace rb

namespace rb::game::popup_ui {

extern const Vector2 kScreen;
extern const Color kOutline;  // the dark edge of white titles and button words
extern const Color kDark;     // words on the light panel

struct Shell {
    GameObject* root = nullptr;       // full screen; the caller turns it off (the hub activates it)
    GameObject* container = nullptr;  // the panel that zooms
    UiImage* touchStop = nullptr;     // clear, full screen: taps beside the panel go nowhere
};

// The popup object, its full-screen touch-stopper and the framed panel of `panelSize`.
Shell MakeShell(GameObject* popupRoot, const std::string& name, Vector2 panelSize);
// The same with the ribbon and its outlined title across the panel's top.
Shell TitledShell(GameObject* popupRoot, const std::string& name, Vector2 panelSize, const std::string& title);

// A titled shell with popup P on its root: P's `container` is the zooming panel, the
// touch-stopper is its shadow, and it fades in.
template <typename P, typename Object = GameObject>
P* TitledPopup(GameObject* popupRoot, const std::string& name, Vector2 panelSize, const std::string& title,
               Shell& shell) {
    shell = TitledShell(popupRoot, name, panelSize, title);
    Object* root = shell.root;  // GameObject is complete where this is used
    auto* p = root->template AddComponent<P>();
    p->container = shell.container;
    p->shadowBackground = shell.touchStop;
    p->displayType = PopupDisplayType::FadeIn;
    return p;
}

Text* Label(GameObject* parent, const std::string& name, Vector2 at, Vector2 box, const std::string& text, int size,
            Color color = Color::white());
// A picture that lets touches through to what lies beneath.
UiImage* Picture(GameObject* parent, const std::string& name, Vector2 at, Vector2 size, const std::string& sprite,
                 Color color = Color::white());
// A button that gives under the finger.
Button* PressButton(GameObject* parent, const std::string& name, Vector2 at, Vector2 size, const std::string& face);
// A pressable button with an outlined word on it.
Button* TextButton(GameObject* parent, const std::string& name, Vector2 at, Vector2 size, const std::string& face,
                   const std::string& text, int fontSize = 38);
// A button paid for by a rewarded advertisement: its word, with the advertisement mark before it.
Button* VideoButton(GameObject* parent, const std::string& name, Vector2 at, Vector2 size, const std::string& face,
                    const std::string& text, int fontSize = 34);

// A round button with a picture on it (close, home, retry).
Button* IconButton(GameObject* parent, const std::string& name, Vector2 at, float size, const std::string& face,
                   const std::string& icon);
// The close button in a panel's top-right corner.
Button* CornerClose(GameObject* panel, Vector2 panelSize);
// A ball drawn in the interface, wearing `skin`; it keeps moving while the game is paused.
SkeletonAnimation* BallView(GameObject* parent, const std::string& name, Vector2 at, float size,
                            const std::string& skin = "classic");

// A skin's name as players read it: "galaxy" -> "Galaxy".
std::string SkinDisplayName(std::string skin);

struct SwitchLook {
    Vector2 cell{150, 190};
    float iconY = 50, captionY = -10, toggleY = -60;
    float iconSize = 84;
    int captionSize = 26;
};
// An icon (none when empty) over a caption over an on/off track whose knob is the check graphic.
Toggle* Switch(GameObject* parent, const std::string& name, Vector2 at, const std::string& icon,
               const std::string& caption, const SwitchLook& look = {});

}  // namespace rb::game::popup_ui
