/*
 * Fills in SDL events by hand, passes them straight to SdlInputFeeder::Feed and checks what the
 * InputSystem reports afterwards. Feed hands activity on to the fixture's input system, and its
 * effect is read once a frame has run, through f.Frame or RunFrames. The tests cover keys,
 * controllers, pointers, focus loss and the mapping from window to canvas. Each test, and each
 * pass of the focus loop, has its own fixture, so held buttons do not leak between them.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <utility>

#include "engine/input/SdlInputFeeder.h"
#include "input/InputFixture.h"

namespace rb {
namespace {

using test::InputFixture;

// The key is given by scancode, its physical place, and keysym.sym is not filled in. SDL sends
// auto-repeat as another SDL_KEYDOWN, so the repeat field is all that tells it from a real press.
SDL_Event KeyEvent(Uint32 type, SDL_Scancode code, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = code;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

// The id in which names the controller; events must carry the same one to act on the same pad.
SDL_Event ControllerButton(Uint32 type, SDL_JoystickID which, Uint8 button) {
    SDL_Event e{};
    e.type = type;
    e.cbutton.which = which;
    e.cbutton.button = button;
    return e;
}

// SDL stick axes run from -32768 to 32767 with 0 at the centre, and negative x is left.
SDL_Event Axis(SDL_JoystickID which, Uint8 axis, Sint16 value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.which = which;
    e.caxis.axis = axis;
    e.caxis.value = value;
    return e;
}

// Fills the button part of the union, so it suits button events but not motion. Coordinates are
// window pixels with y pointing down.
SDL_Event Mouse(Uint32 type, Uint32 which, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.which = which;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// SDL gives finger positions as fractions of the window from 0 to 1, unlike the pixels of a mouse
// event.
SDL_Event Finger(Uint32 type, SDL_TouchID touch, SDL_FingerID finger, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = touch;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

TEST(SdlInputFeeder, KeysAndRepeats) {
    InputFixture f;
    SdlInputFeeder feeder(f.input);
    auto down = KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_A);
    EXPECT_TRUE(feeder.Feed(&down));
    EXPECT_TRUE(f.Frame(Action::Left).pressed);
    // The repeat and the lift arrive in the same frame. Were the repeat taken for a new press, the
    // frame would report more than the release.
    auto repeat = KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_A, true);
    auto up = KeyEvent(SDL_KEYUP, SDL_SCANCODE_A);
    feeder.Feed(&repeat);
    feeder.Feed(&up);
    EXPECT_EQ(f.Frame(Action::Left), (ButtonState{false, false, true}));
    // Every letter, digit and modifier reaches the input system, so any of them can be bound.
    InputBindings all;
    // Each key gets a different action, so a mixed-up key shows as the wrong one. Both 0 and 9 are
    // tried because SDL places the scancode of 0 after that of 9, not before 1.
    all.keys = {{Key::K, Action::Jump}, {Key::Num0, Action::Left}, {Key::Num9, Action::Right}, {Key::Z, Action::Pause},
                {Key::RightShift, Action::Back}};
    f.input.SetBindings(all);
    for (auto [code, action] : {std::pair{SDL_SCANCODE_K, Action::Jump}, std::pair{SDL_SCANCODE_0, Action::Left},
                                std::pair{SDL_SCANCODE_9, Action::Right}, std::pair{SDL_SCANCODE_Z, Action::Pause},
                                std::pair{SDL_SCANCODE_RSHIFT, Action::Back}}) {
        auto press = KeyEvent(SDL_KEYDOWN, code);
        auto lift = KeyEvent(SDL_KEYUP, code);
        EXPECT_TRUE(feeder.Feed(&press));
        EXPECT_TRUE(f.Frame(action).pressed) << SDL_GetScancodeName(code);
        feeder.Feed(&lift);
        // Runs a frame to use up the release, so the next key starts with nothing held.
        f.Frame(action);
    }
    // A key the feeder does not handle, and a null event, both return false.
    auto other = KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_F5);
    EXPECT_FALSE(feeder.Feed(&other));
    EXPECT_FALSE(feeder.Feed(nullptr));
}

TEST(SdlInputFeeder, ControllerEventsMapToActions) {
    InputFixture f;
    SdlInputFeeder feeder(f.input);
    struct Case {
        SDL_Event event;
        Action action;
        bool held;
    };
    // The cases run in order on one fixture and build on each other. The D-pad is let go before
    // the stick takes over Right, while Start and B stay down, so the removal at the end finds
    // both buttons and a stick to release.
    const Case cases[] = {
        {ControllerButton(SDL_CONTROLLERBUTTONDOWN, 4, SDL_CONTROLLER_BUTTON_A), Action::Jump, true},
        {ControllerButton(SDL_CONTROLLERBUTTONUP, 4, SDL_CONTROLLER_BUTTON_A), Action::Jump, false},
        {ControllerButton(SDL_CONTROLLERBUTTONDOWN, 4, SDL_CONTROLLER_BUTTON_START), Action::Pause, true},
        {ControllerButton(SDL_CONTROLLERBUTTONDOWN, 4, SDL_CONTROLLER_BUTTON_B), Action::Back, true},
        {ControllerButton(SDL_CONTROLLERBUTTONDOWN, 4, SDL_CONTROLLER_BUTTON_DPAD_RIGHT), Action::Right, true},
        {ControllerButton(SDL_CONTROLLERBUTTONUP, 4, SDL_CONTROLLER_BUTTON_DPAD_RIGHT), Action::Right, false},
        {Axis(4, SDL_CONTROLLER_AXIS_LEFTX, -32768), Action::Left, true},
        {Axis(4, SDL_CONTROLLER_AXIS_LEFTY, 0), Action::Left, true},  // the other axis leaves x alone
        {Axis(4, SDL_CONTROLLER_AXIS_LEFTX, 0), Action::Left, false},
        {Axis(4, SDL_CONTROLLER_AXIS_LEFTX, 32767), Action::Right, true},
    };
    int i = 0;
    for (const auto& c : cases) {
        EXPECT_TRUE(feeder.Feed(&c.event));
        f.engine.RunFrames(1);
        EXPECT_EQ(f.input.GetAction(c.action).held, c.held) << "case " << i;
        // Holds in every case, even after A is lifted in case 1 with nothing else down: in use
        // does not mean that something is held.
        EXPECT_TRUE(f.input.AnyGamepadInUse()) << "case " << i;
        ++i;
    }
    SDL_Event removed{};
    removed.type = SDL_CONTROLLERDEVICEREMOVED;
    // For a removal SDL puts the instance id here, the same 4 the button and axis events carried.
    removed.cdevice.which = 4;
    feeder.Feed(&removed);
    f.engine.RunFrames(1);
    EXPECT_FALSE(f.input.GetAction(Action::Right).held) << "the unplugged pad's stick lets go";
    EXPECT_FALSE(f.input.GetAction(Action::Pause).held);
    EXPECT_FALSE(f.input.AnyGamepadInUse());
}

TEST(SdlInputFeeder, MouseCopiesOfFingersAndFingerCopiesOfMouseAreDropped) {
    InputFixture f;
    SdlInputFeeder feeder(f.input);
    // With this size a window pixel is one canvas unit, and only y is flipped: the finger at 0.25
    // * 720 = 180 from the top becomes 720 - 180 = 540, and the mouse at 72 becomes 648.
    feeder.SetViewport({1280, 720});
    auto fingerDown = Finger(SDL_FINGERDOWN, 1, 0, 0.5f, 0.25f);
    // The same spot as the finger, marked by SDL_TOUCH_MOUSEID as a mouse event made from a touch.
    // Letting it through would count one tap twice.
    auto synthMouse = Mouse(SDL_MOUSEBUTTONDOWN, SDL_TOUCH_MOUSEID, 640, 180);
    auto synthFinger = Finger(SDL_FINGERDOWN, SDL_MOUSE_TOUCHID, 0, 0.1f, 0.1f);
    auto realMouse = Mouse(SDL_MOUSEBUTTONDOWN, 0, 128, 72);
    for (auto* e : {&fingerDown, &synthMouse, &synthFinger, &realMouse}) feeder.Feed(e);
    f.engine.RunFrames(1);
    const auto& ev = f.input.PointerEvents();
    ASSERT_EQ(ev.size(), 2u) << "one finger and one real mouse press";
    EXPECT_TRUE(ev[0].isTouch);
    EXPECT_EQ(ev[0].position, (Vector2{640, 540}));
    EXPECT_FALSE(ev[1].isTouch);
    EXPECT_EQ(ev[1].id, kMousePointerId);
    EXPECT_EQ(ev[1].position, (Vector2{128, 648}));
}

TEST(SdlInputFeeder, FocusLossAndBackgroundReleaseHeldKeys) {
    // Both ways of losing input must behave alike. No key-up is ever sent, so the release can only
    // come from the loss itself.
    for (bool background : {false, true}) {
        InputFixture f;
        SdlInputFeeder feeder(f.input);
        auto down = KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_RIGHT);
        feeder.Feed(&down);
        f.engine.RunFrames(1);
        SDL_Event lost{};
        if (background) {
            lost.type = SDL_APP_WILLENTERBACKGROUND;
        } else {
            lost.type = SDL_WINDOWEVENT;
            lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
        }
        feeder.Feed(&lost);
        f.engine.RunFrames(1);
        EXPECT_TRUE(f.input.GetAction(Action::Right).released) << "background " << background;
        EXPECT_TRUE(f.input.FocusLostThisFrame());
    }
}

TEST(SdlInputFeeder, WindowResizeMovesTheLetterbox) {
    InputFixture f;
    SdlInputFeeder feeder(f.input);
    SDL_Event resized{};
    resized.type = SDL_WINDOWEVENT;
    resized.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    // The width gives a scale of 1920 / 1280 = 1.5, so the canvas is 720 * 1.5 = 1080 pixels high
    // and leaves (1200 - 1080) / 2 = 60 for each bar. A click at y 60 is thus the canvas top, 720,
    // and x 960 / 1.5 is 640.
    resized.window.data1 = 1920;
    resized.window.data2 = 1200;  // taller than 16:9: bars above and below
    // The new size must be fed before the click, whose position is worked out from it.
    feeder.Feed(&resized);
    auto click = Mouse(SDL_MOUSEBUTTONDOWN, 0, 960, 60);  // the top edge of the canvas
    feeder.Feed(&click);
    f.engine.RunFrames(1);
    ASSERT_EQ(f.input.PointerEvents().size(), 1u);
    // Compared with a tolerance because the scaling may round.
    EXPECT_NEAR(f.input.PointerEvents()[0].position.x, 640.0f, 1e-3f);
    EXPECT_NEAR(f.input.PointerEvents()[0].position.y, 720.0f, 1e-3f);
}

}  // namespace
}  // namespace rb
