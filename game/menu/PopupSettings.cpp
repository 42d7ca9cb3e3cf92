/*
 * Runs the settings panel: switches, volume and touch-button steppers, key rebinding and a reset.
 * The values live in SoundManager, PopupPause, ControlSettings and KeyBindingSettings; the
 * steppers, rebinding and reset write there and then call Refresh, which copies the stored values
 * back to the widgets. `_rebinding` holds the index of the key being changed and is negative when
 * none is. The widgets are laid out on an inactive object, and Awake hooks them when it is first
 * activated, so the references must be filled by then.
 */
#include "game/menu/PopupSettings.h"

#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiImage.h"
#include "game/level/PopupPause.h"
#include "game/services/ControlSettings.h"
#include "game/services/KeyBindingSettings.h"
#include "game/services/PopupWidgets.h"
#include "game/services/SoundManager.h"
#include "game/services/WidgetHooks.h"

namespace rb::game {

namespace {

// A missing label or button is skipped here and below, so Refresh also works when only some
// widgets are set.
void SetPercent(const WeakRef<Text>& text, int percent) {
    if (Text* t = text.Get()) t->SetText(std::to_string(percent) + "%");
}

void SetInteractable(const WeakRef<Button>& button, bool on) {
    if (Button* b = button.Get()) b->interactable = on;
}

}  // namespace

void PopupSettings::Awake() {
    // The base goes first; the open and close actions assigned below replace whatever was set
    // before and do not add to it.
    BasePopup::Awake();
    HookWidgets();
    openAction = [this] {
        // The values may have changed since the last showing, so they are read again before the
        // panel appears.
        Refresh();
        _panel.Open(container.Get());
    };
    closeAction = [this] {
        // Without this, `_rebinding` would stay set and the next key pressed after closing would
        // still be bound.
        StopRebind();
        _panel.Close(container.Get());
    };
}

void PopupSettings::HookWidgets() {
    if (_hooked) return;
    _hooked = true;
    HookToggle(bgmToggle, [](bool on) {
        PlayClick();
        SoundManager::ChangeBgm(on);
    });
    HookToggle(sfxToggle, [](bool on) {
        PlayClick();
        SoundManager::ChangeSfx(on);
    });
    HookToggle(vibrateToggle, [](bool on) {
        PlayClick();
        PopupPause::SetVibration(on);
    });
    HookToggle(shakeToggle, [](bool on) {
        PlayClick();
        ControlSettings::SetScreenShake(on);
    });
    // Each pair of buttons shares one handler and differs only in the sign; the handler multiplies
    // it by the size of a step.
    HookClick(touchSizeDownButton, [this] { ChangeTouchSize(-1); });
    HookClick(touchSizeUpButton, [this] { ChangeTouchSize(+1); });
    HookClick(touchAlphaDownButton, [this] { ChangeTouchAlpha(-1); });
    HookClick(touchAlphaUpButton, [this] { ChangeTouchAlpha(+1); });
    HookClick(bgmVolumeDownButton, [this] { ChangeBgmVolume(-1); });
    HookClick(bgmVolumeUpButton, [this] { ChangeBgmVolume(+1); });
    HookClick(sfxVolumeDownButton, [this] { ChangeSfxVolume(-1); });
    HookClick(sfxVolumeUpButton, [this] { ChangeSfxVolume(+1); });
    // The index is captured by value, so each button keeps its own. The same index selects the
    // key's button, its text and its action.
    for (size_t i = 0; i < keyButtons.size(); ++i) HookClick(keyButtons[i], [this, i] { StartRebind(i); });
    HookClick(resetVideoButton, [this] { ResetVideo(); });
    HookClick(closeButton, [this] {
        PlayClick();
        Close();
    });
}

void PopupSettings::Refresh() {
    SetToggleQuietly(bgmToggle, SoundManager::IsBgm());
    SetToggleQuietly(sfxToggle, SoundManager::IsSfx());
    SetToggleQuietly(vibrateToggle, PopupPause::IsVibrationOn());
    SetToggleQuietly(shakeToggle, ControlSettings::ScreenShake());
    // Read once and used for both the text and the limits below, so the two agree.
    const int size = ControlSettings::TouchSizePercent();
    const int alpha = ControlSettings::TouchAlphaPercent();
    SetPercent(touchSizeText, size);
    SetPercent(touchAlphaText, alpha);
    // A button that cannot move the value looks it.
    SetInteractable(touchSizeDownButton, size > ControlSettings::kTouchSizeMinPercent);
    SetInteractable(touchSizeUpButton, size < ControlSettings::kTouchSizeMaxPercent);
    SetInteractable(touchAlphaDownButton, alpha > ControlSettings::kTouchAlphaMinPercent);
    SetInteractable(touchAlphaUpButton, alpha < ControlSettings::kTouchAlphaMaxPercent);
    const int bgm = SoundManager::BgmVolumePercent();
    const int sfx = SoundManager::SfxVolumePercent();
    SetPercent(bgmVolumeText, bgm);
    SetPercent(sfxVolumeText, sfx);
    // At 0 only the up button can be pressed, at 100 only the down button, and in between both.
    SetInteractable(bgmVolumeDownButton, bgm > 0);
    SetInteractable(bgmVolumeUpButton, bgm < 100);
    SetInteractable(sfxVolumeDownButton, sfx > 0);
    SetInteractable(sfxVolumeUpButton, sfx < 100);
    const InputSystem* input = InputSystem::Current();
    // Without an input system the key settings are applied to default bindings, so the labels can
    // still be filled.
    const InputBindings shown = KeyBindingSettings::Apply(input ? input->bindings() : InputBindings{});
    for (size_t i = 0; i < keyTexts.size(); ++i) {
        Text* t = keyTexts[i].Get();
        if (!t) continue;
        // The index is compared as an int, so a negative `_rebinding` matches no key and each one
        // shows its name.
        if (static_cast<int>(i) == _rebinding) {
            t->SetText(kPressAKey);
            continue;
        }
        auto key = KeyBindingSettings::ShownKey(shown, kKeyActions[i]);
        t->SetText(key ? KeyBindingSettings::Label(*key) : "-");
    }
}

void PopupSettings::ChangeBgmVolume(int steps) {
    PlayClick();
    // Starts from the stored percentage and not from the label. With a step of 10, for example, 80
    // and one step down gives 80 + (-1) * 10 = 70.
    SoundManager::ChangeBgmVolume(SoundManager::BgmVolumePercent() + steps * SoundManager::kVolumeStepPercent);
    Refresh();
}

void PopupSettings::ChangeSfxVolume(int steps) {
    SoundManager::ChangeSfxVolume(SoundManager::SfxVolumePercent() + steps * SoundManager::kVolumeStepPercent);
    PlayClick();  // after the change, so the click is heard at the new loudness
    Refresh();
}

void PopupSettings::StartRebind(size_t index) {
    PlayClick();
    // Without an input system no key could ever arrive, so this leaves before `_rebinding` is set
    // and the prompt never appears.
    if (index >= kKeyActions.size() || !InputSystem::Current()) return;
    // The callback reads this when the key arrives and not when the wait begins, so tapping
    // another key button meanwhile turns the wait to that one.
    _rebinding = static_cast<int>(index);
    AwaitKey();
    Refresh();
}

void PopupSettings::AwaitKey() {
    InputSystem* input = InputSystem::Current();
    if (!input) return;
    // The popup may be destroyed during the wait, so the callback holds a weak reference and does
    // nothing once it is empty.
    WeakRef<PopupSettings> self(this);
    input->CaptureNextKey([self](Key key) {
        PopupSettings* p = self.Get();
        // A negative index means the wait was called off, and the key is ignored.
        if (!p || p->_rebinding < 0) return;
        // Escape is tested before Bind, so it ends the wait with the old key kept and can't be
        // assigned here.
        if (key == Key::Escape) {
            p->_rebinding = -1;
        } else if (!KeyBindingSettings::Bind(kKeyActions[static_cast<size_t>(p->_rebinding)], key)) {
            // `_rebinding` is left as it is and Refresh is skipped, so the button keeps its prompt
            // during the new wait.
            p->AwaitKey();  // a key with a fixed meaning: keep waiting for another
            return;
        } else {
            p->_rebinding = -1;
            // Bind has changed the key settings; this carries them over to the input system, so
            // the new key works without a restart.
            KeyBindingSettings::ApplyToInput();
            PlayClick();
        }
        p->Refresh();
    });
}

void PopupSettings::StopRebind() {
    // Closing and resetting call this whether or not a key is awaited; with none there is nothing
    // to undo.
    if (_rebinding < 0) return;
    // Cleared before the capture is cancelled, so a callback that came in the meantime would find
    // nothing to bind.
    _rebinding = -1;
    if (InputSystem* input = InputSystem::Current()) input->CancelKeyCapture();
    // Puts the key's name back where the prompt stood.
    Refresh();
}

void PopupSettings::ChangeTouchSize(int steps) {
    PlayClick();
    // Same scheme as the volumes: the stored value plus one step up or down, then a Refresh that
    // also greys a button at its limit.
    ControlSettings::SetTouchSizePercent(ControlSettings::TouchSizePercent() + steps * kTouchSizeStepPercent);
    Refresh();
}

void PopupSettings::ChangeTouchAlpha(int steps) {
    PlayClick();
    ControlSettings::SetTouchAlphaPercent(ControlSettings::TouchAlphaPercent() + steps * kTouchAlphaStepPercent);
    Refresh();
}

void PopupSettings::ResetVideo() {
    PlayClick();
    // Comes before the reset; otherwise a key pressed afterwards would be bound over the keys just
    // restored.
    StopRebind();
    ControlSettings::ResetVideoSettings();
    KeyBindingSettings::Reset();
    // Resetting the key settings is followed by the same hand-over to the input system as a single
    // rebind. The sound settings are not written here, in line with the button's caption.
    KeyBindingSettings::ApplyToInput();
    Refresh();
}

// ---------------------------------------------------------------- layout

namespace {

using namespace popup_ui;

// Positions count from the panel's centre, so the top edge is at 350 and the title at 350 - 62 =
// 288. The reset button, centred at -302 and 80 high, ends at -342, 8 above the lower edge.
constexpr Vector2 kPanel{800, 700};
// The switches stand 180 apart, so cells 170 wide leave gaps of 10.
const SwitchLook kSwitchLook{.cell = {170, 200}, .iconY = 52, .captionY = -8, .toggleY = -62, .captionSize = 28};

// The atlas has no picture for screen shake: a screen with two faint copies beside it.
void ShakeIcon(GameObject* cell) {
    // The height of 52 repeats `iconY` of kSwitchLook, so this icon lines up with those of the
    // other switches; change the two together.
    GameObject* icon = ui::CreateRect(cell, "Icon", {0, 52}, {84, 84});
    // The order of creation matters: the echoes come first so that the screen covers their middle,
    // and the glass last, leaving a frame of (70 - 58) / 2 = 6 around it.
    for (float dx : {-14.0f, 14.0f})
        ui::CreateImage(icon, "Echo", {dx, 0}, {70, 52}, Color{kOutline.r, kOutline.g, kOutline.b, 0.35f})
            ->raycastTarget = false;
    ui::CreateImage(icon, "Screen", {}, {70, 52}, kOutline)->raycastTarget = false;
    ui::CreateImage(icon, "Glass", {}, {58, 40}, Color::white())->raycastTarget = false;
}

// Carries the new widgets only as far as the builder, which stores them in the popup's own
// references.
struct Stepper {
    Button* down = nullptr;
    Button* up = nullptr;
    Text* value = nullptr;
};

// A caption on the left, then "−", the value and "+".
Stepper MakeStepper(GameObject* parent, const std::string& name, float y, const std::string& caption) {
    Stepper s;
    Label(parent, name + "Caption", {-190, y}, {300, 48}, caption, 32, kDark);
    // The buttons are 84 wide and the value 130: the left button ends at 40 + 42 = 82, the value
    // spans 90 to 220 and the right button starts at 228, so there are 8 units on either side.
    s.down = TextButton(parent, name + "Down", {40, y}, {84, 84}, "ui/button_round_blue", "\xE2\x88\x92", 52);
    // Left empty, because Refresh writes the percentage at each opening.
    s.value = Label(parent, name + "Value", {155, y}, {130, 56}, "", 36, kDark);
    s.up = TextButton(parent, name + "Up", {270, y}, {84, 84}, "ui/button_round_blue", "+", 52);
    return s;
}

// A small "−  80%  +" under a switch.
Stepper MakeMiniStepper(GameObject* parent, const std::string& name, Vector2 at) {
    Stepper s;
    s.down = TextButton(parent, name + "Down", {at.x - 60, at.y}, {48, 48}, "ui/button_round_blue", "\xE2\x88\x92", 32);
    // The buttons' inner edges are 60 - 24 = 36 from the middle and the value reaches 35, so it
    // only just fits between them.
    s.value = Label(parent, name + "Value", at, {70, 36}, "", 22, kDark);
    s.up = TextButton(parent, name + "Up", {at.x + 60, at.y}, {48, 48}, "ui/button_round_blue", "+", 32);
    return s;
}

}  // namespace

PopupSettings* BuildPopupSettings(GameObject* popupRoot) {
    const Shell shell = MakeShell(popupRoot, "PopupSettings", kPanel);
    // Off before the popup arrives: it hooks its widgets when first woken, once they are filled.
    shell.root->SetActive(false);
    auto* p = shell.root->AddComponent<PopupSettings>();
    p->displayType = PopupDisplayType::FadeIn;
    p->shadowBackground = shell.touchStop;
    GameObject* panel = shell.container;
    p->container = panel;
    const float top = kPanel.y / 2;
    // The frame has its own title band.
    Label(panel, "Title", {0, top - 62}, {420, 70}, PopupSettings::kTitle, 46)->outline = kOutline;

    const float switchY = 135;
    p->bgmToggle = Switch(panel, "BgmToggle", {-270, switchY}, "ui/icon_music", "Music", kSwitchLook);
    p->sfxToggle = Switch(panel, "SfxToggle", {-90, switchY}, "ui/icon_sound", "Sound", kSwitchLook);
    p->vibrateToggle = Switch(panel, "VibrateToggle", {90, switchY}, "ui/icon_vibration", "Vibration", kSwitchLook);
    p->shakeToggle = Switch(panel, "ShakeToggle", {270, switchY}, "", "Shake", kSwitchLook);
    // The toggle's parent is the cell that holds it, and that is where the drawn icon belongs.
    ShakeIcon(p->shakeToggle->gameObject()->parent());
    // 135 - 122 = 13 puts the stepper under its switch, whose cell ends at 135 - 100 = 35. The x
    // is the switch's own, so the two must be moved together.
    const Stepper bgm = MakeMiniStepper(panel, "BgmVolume", {-270, switchY - 122});
    p->bgmVolumeDownButton = bgm.down;
    p->bgmVolumeUpButton = bgm.up;
    p->bgmVolumeText = bgm.value;
    const Stepper sfx = MakeMiniStepper(panel, "SfxVolume", {-90, switchY - 122});
    p->sfxVolumeDownButton = sfx.down;
    p->sfxVolumeUpButton = sfx.up;
    p->sfxVolumeText = sfx.value;

    const Stepper size = MakeStepper(panel, "TouchSize", -65, "Button size");
    p->touchSizeDownButton = size.down;
    p->touchSizeUpButton = size.up;
    p->touchSizeText = size.value;
    const Stepper alpha = MakeStepper(panel, "TouchAlpha", -142, "Button opacity");
    p->touchAlphaDownButton = alpha.down;
    p->touchAlphaUpButton = alpha.up;
    p->touchAlphaText = alpha.value;

    // The keys of the three buttons, each under the arrow it stands beside.
    Label(panel, "KeysCaption", {-300, -222}, {150, 48}, "Keys", 32, kDark);
    // These follow the order of the key buttons, whose index also picks the entry of kKeyActions,
    // so the arrows and the actions must stay in the same order.
    const char* kKeyArrows[] = {"\xE2\x86\x90", "\xE2\x86\x92", "\xE2\x86\x91"};
    for (size_t i = 0; i < p->keyButtons.size(); ++i) {
        // Gives -120, 60 and 240; with buttons 170 wide the gaps are 10.
        const float x = -120 + 180 * static_cast<float>(i);
        Button* b = TextButton(panel, std::string("KeyButton") + std::to_string(i), {x, -222}, {170, 72},
                               "ui/button_round_blue", "", 24);
        Label(b->gameObject(), "Arrow", {-58, 0}, {40, 40}, kKeyArrows[i], 30);
        p->keyButtons[i] = b;
        // Inside the button the arrow spans -78 to -38 and the key's name -36 to 80, so they do
        // not overlap. Refresh fills in the name.
        p->keyTexts[i] = Label(b->gameObject(), "Key", {22, 0}, {116, 40}, "", 24);
    }

    p->resetVideoButton = TextButton(panel, "ResetVideoButton", {0, -302}, {520, 80}, "ui/button_orange",
                                     "Reset buttons, keys and shake", 28);
    // Centred at 355 and 320, it ends 3 short of the right edge at 400 and stands 12 above the top
    // edge at 350.
    Button* close = PressButton(panel, "CloseButton", {355, top - 30}, {84, 84}, "ui/button_round_red");
    ui::CreateImage(close->gameObject(), "Icon", {0, 4}, {46, 46}, Color::white(), "ui/icon_close")->raycastTarget =
        false;
    p->closeButton = close;
    return p;
}

}  // namespace rb::game
