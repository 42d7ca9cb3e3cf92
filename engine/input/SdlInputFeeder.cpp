/*
 * Turns SDL events into InputSystem calls and tells the caller whether an event was consumed. Feed
 * is the entry point: it drops the copies SDL makes between mouse and touch, translates keys and
 * buttons into engine values, and maps positions to the canvas through the stored viewport.
 * Gamepads also have a start-up scan, which shares OpenController with the device-added event; the
 * instance id obtained there identifies the pad in later button, axis and removal events. The
 * viewport has to be right before pointer events arrive, since positions are converted at once
 * with whatever size it holds.
 */
#include "engine/input/SdlInputFeeder.h"

#include <SDL.h>

#include <optional>

#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"

namespace rb {

// Keyed by instance id because that id stays with a pad while it is connected, whereas device
// indices shift as other pads come and go.
struct SdlInputFeeder::Controllers {
    std::map<int, SDL_GameController*> open;  // instance id -> handle
};

namespace {

// Works on scancodes, which name physical key positions, so a key gives the same result under any
// keyboard layout. An empty result makes Feed report the event as not consumed.
std::optional<Key> TranslateKey(SDL_Scancode code) {
    // Letters and digits run in order in both tables (the enum lists A, D, W, S, P first).
    static constexpr Key kLetters[26] = {Key::A, Key::B, Key::C, Key::D, Key::E, Key::F, Key::G, Key::H, Key::I,
                                         Key::J, Key::K, Key::L, Key::M, Key::N, Key::O, Key::P, Key::Q, Key::R,
                                         Key::S, Key::T, Key::U, Key::V, Key::W, Key::X, Key::Y, Key::Z};
    if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z) return kLetters[code - SDL_SCANCODE_A];
    // Needs Num1 to Num9 to be consecutive in Key: the scancode for 3 gives Num1 + 2, which is
    // Num3. Zero is left to the switch because SDL places its scancode after 9, not before 1.
    if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9)
        return static_cast<Key>(static_cast<int>(Key::Num1) + (code - SDL_SCANCODE_1));
    switch (code) {
        case SDL_SCANCODE_0: return Key::Num0;
        case SDL_SCANCODE_LEFT: return Key::LeftArrow;
        case SDL_SCANCODE_RIGHT: return Key::RightArrow;
        case SDL_SCANCODE_UP: return Key::UpArrow;
        case SDL_SCANCODE_DOWN: return Key::DownArrow;
        case SDL_SCANCODE_SPACE: return Key::Space;
        case SDL_SCANCODE_ESCAPE: return Key::Escape;
        case SDL_SCANCODE_AC_BACK: return Key::Escape;  // the phone's back key
        case SDL_SCANCODE_RETURN: return Key::Return;
        case SDL_SCANCODE_TAB: return Key::Tab;
        case SDL_SCANCODE_BACKSPACE: return Key::Backspace;
        case SDL_SCANCODE_LSHIFT: return Key::LeftShift;
        case SDL_SCANCODE_RSHIFT: return Key::RightShift;
        case SDL_SCANCODE_LCTRL: return Key::LeftCtrl;
        case SDL_SCANCODE_RCTRL: return Key::RightCtrl;
        case SDL_SCANCODE_LALT: return Key::LeftAlt;
        case SDL_SCANCODE_RALT: return Key::RightAlt;
        case SDL_SCANCODE_COMMA: return Key::Comma;
        case SDL_SCANCODE_PERIOD: return Key::Period;
        case SDL_SCANCODE_SLASH: return Key::Slash;
        case SDL_SCANCODE_SEMICOLON: return Key::Semicolon;
        case SDL_SCANCODE_MINUS: return Key::Minus;
        case SDL_SCANCODE_EQUALS: return Key::Equals;
        default: return std::nullopt;
    }
}

// Unlisted buttons become Other instead of being dropped, so InputSystem still hears of the press
// and the release.
GamepadButton TranslateButton(uint8_t button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A: return GamepadButton::A;
        case SDL_CONTROLLER_BUTTON_B: return GamepadButton::B;
        case SDL_CONTROLLER_BUTTON_X: return GamepadButton::X;
        case SDL_CONTROLLER_BUTTON_Y: return GamepadButton::Y;
        case SDL_CONTROLLER_BUTTON_BACK: return GamepadButton::Back;
        case SDL_CONTROLLER_BUTTON_START: return GamepadButton::Start;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return GamepadButton::DPadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return GamepadButton::DPadRight;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return GamepadButton::DPadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return GamepadButton::DPadDown;
        default: return GamepadButton::Other;
    }
}

// The positive end of SDL's axis range, -32768 to 32767, so full right divides to exactly 1.
constexpr float kAxisFullScale = 32767.0f;

}  // namespace

SdlInputFeeder::SdlInputFeeder(InputSystem& input) : input_(&input), controllers_(std::make_unique<Controllers>()) {}

// Has to be defined where Controllers is complete, as its unique_ptr requires. InputSystem is not
// told about the pads closed here.
SdlInputFeeder::~SdlInputFeeder() {
    for (auto& [id, handle] : controllers_->open)
        if (handle) SDL_GameControllerClose(handle);
}

void SdlInputFeeder::OpenConnectedControllers() {
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        if (SDL_IsGameController(i)) OpenController(i);
}

// The device index serves only to open the pad; from here on it is known by its instance id.
void SdlInputFeeder::OpenController(int deviceIndex) {
    SDL_GameController* handle = SDL_GameControllerOpen(deviceIndex);
    if (!handle) {
        Log::Warn(std::string("gamepad: cannot open device ") + std::to_string(deviceIndex) + ": " + SDL_GetError());
        return;
    }
    int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(handle));
    // SDL counts repeated opens of one pad, so this close only drops the extra reference and the
    // stored handle stays usable.
    if (controllers_->open.count(id)) {
        SDL_GameControllerClose(handle);  // already open (the start-up scan and the added event both saw it)
        return;
    }
    controllers_->open[id] = handle;
    const char* name = SDL_GameControllerName(handle);
    Log::Info(std::string("gamepad connected: ") + (name ? name : "unnamed"));
    input_->GamepadConnected(id);
}

void SdlInputFeeder::CloseController(int instanceId) {
    auto it = controllers_->open.find(instanceId);
    if (it != controllers_->open.end()) {
        SDL_GameControllerClose(it->second);
        controllers_->open.erase(it);
        Log::Info("gamepad disconnected");
    }
    // Sent even when the id was not in the table, so InputSystem must accept an id it was never
    // given.
    input_->GamepadDisconnected(instanceId);
}

bool SdlInputFeeder::Feed(const SDL_Event* event) {
    if (!event) return false;
    const SDL_Event& e = *event;
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Auto-repeats of a held key are swallowed before translation, because the first press
            // was already handled and a repeat is not a new one.
            if (e.key.repeat) return true;
            auto key = TranslateKey(e.key.keysym.scancode);
            if (!key) return false;
            if (e.type == SDL_KEYDOWN) input_->KeyDown(*key);
            else input_->KeyUp(*key);
            return true;
        }
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return true;  // SDL's copy of a finger
            input_->PointerMove(kMousePointerId,
                                viewport_.WindowToCanvas({static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)}),
                                false);
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) return true;
            // Only the left button acts as a pointer; the others are consumed without effect.
            if (e.button.button != SDL_BUTTON_LEFT) return true;
            Vector2 p = viewport_.WindowToCanvas({static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
            if (e.type == SDL_MOUSEBUTTONDOWN) input_->PointerDown(kMousePointerId, p, false);
            else input_->PointerUp(kMousePointerId, p, false);
            return true;
        }
        // The INT64_MAX mask clears the sign bit, so a finger id is never negative and cannot
        // equal kMousePointerId, which is -1. Touch device 1 with finger 3 gives (1 << 32) ^ 3 =
        // 4294967299.
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return true;  // SDL's copy of the mouse
            // Finger ids are only unique per touch device; fold the device in so two screens cannot collide.
            int64_t id = static_cast<int64_t>((static_cast<uint64_t>(e.tfinger.touchId) << 32) ^
                                              static_cast<uint64_t>(e.tfinger.fingerId)) &
                         INT64_MAX;
            // SDL gives finger positions as fractions of the window, not pixels, hence the
            // separate conversion.
            Vector2 p = viewport_.NormalizedToCanvas({e.tfinger.x, e.tfinger.y});
            if (e.type == SDL_FINGERDOWN) input_->PointerDown(id, p, true);
            else if (e.type == SDL_FINGERUP) input_->PointerUp(id, p, true);
            else input_->PointerMove(id, p, true);
            return true;
        }
        // The same field means two things: a device index when a pad is added, an instance id when
        // one is removed.
        case SDL_CONTROLLERDEVICEADDED: OpenController(e.cdevice.which); return true;
        case SDL_CONTROLLERDEVICEREMOVED: CloseController(e.cdevice.which); return true;
        case SDL_CONTROLLERBUTTONDOWN:
            input_->GamepadButtonDown(e.cbutton.which, TranslateButton(e.cbutton.button));
            return true;
        case SDL_CONTROLLERBUTTONUP:
            input_->GamepadButtonUp(e.cbutton.which, TranslateButton(e.cbutton.button));
            return true;
        case SDL_CONTROLLERAXISMOTION:
            // Other axes are consumed and ignored. Full left is -32768 / 32767, about -1.00003, so
            // the clamp keeps the value within -1 to 1.
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX)
                input_->GamepadStickX(e.caxis.which, std::max(-1.0f, e.caxis.value / kAxisFullScale));
            return true;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                input_->FocusLost();
                return true;
            }
            // A resize updates the viewport yet still returns false, so the caller can react to it
            // as well.
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                viewport_.windowWidth = static_cast<float>(e.window.data1);
                viewport_.windowHeight = static_cast<float>(e.window.data2);
            }
            return false;
        // Treated like focus loss, since releases may not arrive once the app is in the
        // background.
        case SDL_APP_WILLENTERBACKGROUND: input_->FocusLost(); return true;
        default: return false;
    }
}

}  // namespace rb
