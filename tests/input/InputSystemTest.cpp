/*
 * Feeds raw key, gamepad and pointer events to an InputSystem and checks the action states and
 * pointer lists it publishes per frame. Events given between two frames show up in the next one,
 * so a test feeds first, then steps the engine, then reads. Frame steps and reads one action in a
 * single call, which means every call costs a frame; to look at several actions of the same frame,
 * a test runs the frame itself and calls GetAction. The static Input functions answer from the
 * same system.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/input/Input.h"
#include "input/InputFixture.h"

namespace rb {
namespace {

using test::InputFixture;
// The three flags are, in order, held, pressed in this frame and released in this frame.
constexpr ButtonState kIdle{false, false, false};
constexpr ButtonState kPressed{true, true, false};
constexpr ButtonState kHeld{true, false, false};
constexpr ButtonState kReleased{false, false, true};
// Both edges are set but held is not, because the key is already up again when the frame is read.
constexpr ButtonState kTapped{false, true, true};

TEST(InputSystem, KeyEdgesLastOneFrame) {
    InputFixture f;
    f.input.KeyDown(Key::RightArrow);
    EXPECT_EQ(f.Frame(Action::Right), kPressed);
    EXPECT_EQ(f.Frame(Action::Right), kHeld);
    f.input.KeyUp(Key::RightArrow);
    EXPECT_EQ(f.Frame(Action::Right), kReleased);
    EXPECT_EQ(f.Frame(Action::Right), kIdle);
}

TEST(InputSystem, TapInsideOneFrameIsStillSeen) {
    InputFixture f;
    // Both events arrive before the frame runs, so comparing only the key's final position with
    // the previous frame would miss the tap.
    f.input.KeyDown(Key::Space);
    f.input.KeyUp(Key::Space);
    EXPECT_EQ(f.Frame(Action::Jump), kTapped);
}

TEST(InputSystem, DefaultBindings) {
    struct Case {
        Key key;
        std::optional<Action> action;
    };
    const Case cases[] = {
        {Key::LeftArrow, Action::Left}, {Key::A, Action::Left},      {Key::RightArrow, Action::Right},
        {Key::D, Action::Right},        {Key::UpArrow, Action::Jump}, {Key::W, Action::Jump},
        {Key::Space, Action::Jump},     {Key::Escape, Action::Back},  {Key::DownArrow, std::nullopt},
        {Key::S, std::nullopt},
    };
    // Each key gets a new fixture so no earlier key is still down, and all actions are checked,
    // not just the expected one. For an unbound key the empty optional equals no action, so every
    // one of them has to read as not held.
    for (const auto& c : cases) {
        InputFixture f;
        f.input.KeyDown(c.key);
        f.engine.RunFrames(1);
        for (int i = 0; i < kActionCount; ++i) {
            auto a = static_cast<Action>(i);
            EXPECT_EQ(f.input.GetAction(a).held, c.action == a)
                << "key " << static_cast<int>(c.key) << " action " << ActionName(a);
        }
    }
}

TEST(InputSystem, TwoSourcesOfOneActionReleaseOnlyWhenBothLetGo) {
    InputFixture f;
    f.input.KeyDown(Key::LeftArrow);
    f.input.GamepadButtonDown(0, GamepadButton::DPadLeft);
    EXPECT_EQ(f.Frame(Action::Left), kPressed);
    // An action counts as held while at least one of its sources is down, so letting go of the key
    // alone must not produce a release edge.
    f.input.KeyUp(Key::LeftArrow);
    EXPECT_EQ(f.Frame(Action::Left), kHeld) << "the D-pad still holds left";
    f.input.GamepadButtonUp(0, GamepadButton::DPadLeft);
    EXPECT_EQ(f.Frame(Action::Left), kReleased);
}

TEST(InputSystem, NewBindingsLetGoOfKeysHeldUnderTheOldOnes) {
    InputFixture f;
    f.input.KeyDown(Key::D);
    f.input.GamepadButtonDown(0, GamepadButton::DPadLeft);
    EXPECT_EQ(f.Frame(Action::Right), kPressed);
    InputBindings b;
    // The new list holds D alone, and D now means Jump. The hold D had on Right must be dropped at
    // the switch, since the later key up would be looked up under the new list and could never
    // release Right.
    b.keys = {{Key::D, Action::Jump}};
    f.input.SetBindings(b);
    EXPECT_EQ(f.Frame(Action::Right), kReleased) << "D no longer drives Right";
    // This is the third frame: the D-pad press showed its edge in the first one, so a plain hold
    // is expected here.
    EXPECT_EQ(f.Frame(Action::Left), kHeld) << "a gamepad hold is not a key";
    // The key has to go up and down again before it drives Jump. Its hold was already dropped, so
    // the up adds no release edge and the result is a clean press.
    f.input.KeyUp(Key::D);
    f.input.KeyDown(Key::D);
    EXPECT_EQ(f.Frame(Action::Jump), kPressed);
}

TEST(InputSystem, ACapturedKeyGoesToItsListenerAndDrivesNoAction) {
    InputFixture f;
    std::vector<Key> caught;
    f.input.CaptureNextKey([&](Key k) { caught.push_back(k); });
    EXPECT_TRUE(f.input.capturingKey());
    f.input.KeyDown(Key::Space);
    EXPECT_EQ(f.Frame(Action::Jump), kIdle);
    // The release of a captured key has to be swallowed too, or Jump would show a release without
    // a press before it.
    f.input.KeyUp(Key::Space);
    EXPECT_EQ(f.Frame(Action::Jump), kIdle);
    ASSERT_EQ(caught, std::vector<Key>{Key::Space});
    EXPECT_FALSE(f.input.capturingKey()) << "one key only";
    f.input.KeyDown(Key::Space);
    EXPECT_EQ(f.Frame(Action::Jump), kPressed);
    f.input.CaptureNextKey([&](Key k) { caught.push_back(k); });
    // After cancelling, the next key acts normally again and the listener is not called, so the
    // list of caught keys stays at one.
    f.input.CancelKeyCapture();
    f.input.KeyDown(Key::A);
    EXPECT_EQ(f.Frame(Action::Left), kPressed);
    EXPECT_EQ(caught.size(), 1u);
}

TEST(InputSystem, KeyRepeatDoesNotPressAgain) {
    InputFixture f;
    f.input.KeyDown(Key::D);
    f.engine.RunFrames(1);
    // A second down without an up between them is what a keyboard's auto-repeat delivers; it must
    // not raise a new press edge.
    f.input.KeyDown(Key::D);
    EXPECT_EQ(f.Frame(Action::Right), kHeld);
}

TEST(InputSystem, GamepadMapping) {
    struct Case {
        GamepadButton button;
        std::optional<Action> action;
    };
    const Case cases[] = {
        {GamepadButton::A, Action::Jump},          {GamepadButton::B, Action::Back},
        {GamepadButton::Start, Action::Pause},     {GamepadButton::DPadLeft, Action::Left},
        {GamepadButton::DPadRight, Action::Right}, {GamepadButton::X, std::nullopt},
    };
    for (const auto& c : cases) {
        InputFixture f;
        // Pad 3 was never announced with GamepadConnected; its first button press is enough to
        // make it work and count as in use.
        f.input.GamepadButtonDown(3, c.button);
        f.engine.RunFrames(1);
        EXPECT_TRUE(f.input.AnyGamepadInUse());
        for (int i = 0; i < kActionCount; ++i) {
            auto a = static_cast<Action>(i);
            EXPECT_EQ(f.input.GetAction(a).pressed, c.action == a)
                << "button " << static_cast<int>(c.button) << " action " << ActionName(a);
        }
    }
}

TEST(InputSystem, StickHasAGapBetweenPressAndRelease) {
    InputFixture f;
    struct Step {
        float x;
        bool left, right;
    };
    // Press at 0.5, let go inside 0.35, and a swing across the middle lets go of the old side.
    const Step steps[] = {{0.3f, false, false},  {0.5f, false, true},  {0.4f, false, true},
                          {0.34f, false, false}, {-0.6f, true, false}, {-0.4f, true, false},
                          {0.45f, false, false}, {1.0f, false, true},  {0.0f, false, false}};
    // One fixture serves all steps, since the result depends on the step before. At 0.4 the right
    // side stays held because 0.5 had pressed it, whereas 0.45 coming from the left presses
    // nothing and only lets go of the left.
    for (const auto& s : steps) {
        f.input.GamepadStickX(1, s.x);
        f.engine.RunFrames(1);
        EXPECT_EQ(f.input.GetAction(Action::Left).held, s.left) << "x=" << s.x;
        EXPECT_EQ(f.input.GetAction(Action::Right).held, s.right) << "x=" << s.x;
    }
}

TEST(InputSystem, FocusLossReleasesEverythingAndCancelsFingers) {
    InputFixture f;
    f.input.KeyDown(Key::RightArrow);
    f.input.GamepadButtonDown(0, GamepadButton::A);
    f.input.GamepadStickX(0, -1.0f);
    f.input.PointerDown(7, {100, 100}, true);
    // This frame uses up the finger's Down event, so the single event expected after the focus
    // loss can only be the Cancel.
    f.engine.RunFrames(1);
    ASSERT_TRUE(f.input.GetAction(Action::Right).held);
    ASSERT_TRUE(f.input.GetAction(Action::Jump).held);
    ASSERT_TRUE(f.input.GetAction(Action::Left).held);

    f.input.FocusLost();
    f.engine.RunFrames(1);
    EXPECT_TRUE(f.input.FocusLostThisFrame());
    // Reads the states without stepping again, because the release edges last for this one frame.
    for (Action a : {Action::Right, Action::Jump, Action::Left}) EXPECT_EQ(f.input.GetAction(a), kReleased) << ActionName(a);
    ASSERT_EQ(f.input.PointerEvents().size(), 1u);
    EXPECT_EQ(f.input.PointerEvents()[0].phase, PointerPhase::Cancel);
    EXPECT_TRUE(f.input.Pointers().empty());

    // The keys' own up events, arriving after focus came back, change nothing.
    f.input.KeyUp(Key::RightArrow);
    f.input.GamepadStickX(0, 0.0f);
    f.engine.RunFrames(1);
    EXPECT_FALSE(f.input.FocusLostThisFrame());
    EXPECT_EQ(f.input.GetAction(Action::Right), kIdle);
    // And pressing again works.
    f.input.KeyDown(Key::RightArrow);
    EXPECT_EQ(f.Frame(Action::Right), kPressed);
}

TEST(InputSystem, GamepadInUseFollowsTheLastDeviceAndUnplugging) {
    InputFixture f;
    f.input.GamepadConnected(2);
    f.engine.RunFrames(1);
    EXPECT_FALSE(f.input.AnyGamepadInUse()) << "plugged in but untouched";
    f.input.GamepadButtonDown(2, GamepadButton::DPadRight);
    f.engine.RunFrames(1);
    EXPECT_TRUE(Input::AnyGamepadInUse());
    f.input.PointerDown(1, {10, 10}, true);
    f.engine.RunFrames(1);
    EXPECT_FALSE(f.input.AnyGamepadInUse()) << "a touch brings the touch buttons back";
    // 0.9 is above the press threshold, so Right is now held by the stick as well as by the D-pad
    // button that was never let go. Unplugging has to drop both for the release edge to appear.
    f.input.GamepadStickX(2, 0.9f);
    f.engine.RunFrames(1);
    EXPECT_TRUE(f.input.AnyGamepadInUse());
    f.input.GamepadDisconnected(2);
    f.engine.RunFrames(1);
    EXPECT_FALSE(f.input.AnyGamepadInUse());
    EXPECT_EQ(f.input.GetAction(Action::Right), kReleased) << "unplugging lets go of what it held";
}

// Nine calls become five events. Successive moves of one pointer shrink to the last position, but
// a move is not merged across a Down, and a touch that never went down is dropped entirely, while
// the mouse may move without being pressed.
TEST(InputSystem, PointerEventsKeepOrderAndCoalesceMoves) {
    InputFixture f;
    f.input.PointerMove(kMousePointerId, {1, 1}, false);
    f.input.PointerMove(kMousePointerId, {2, 2}, false);
    f.input.PointerDown(kMousePointerId, {3, 3}, false);
    f.input.PointerDown(5, {50, 50}, true);
    f.input.PointerMove(5, {51, 50}, true);
    f.input.PointerMove(5, {52, 50}, true);
    f.input.PointerUp(kMousePointerId, {4, 4}, false);
    f.input.PointerMove(9, {0, 0}, true);  // never went down
    f.input.PointerUp(9, {0, 0}, true);
    f.engine.RunFrames(1);
    const std::vector<PointerEvent> want = {
        {kMousePointerId, PointerPhase::Move, {2, 2}, false},
        {kMousePointerId, PointerPhase::Down, {3, 3}, false},
        {5, PointerPhase::Down, {50, 50}, true},
        {5, PointerPhase::Move, {52, 50}, true},
        {kMousePointerId, PointerPhase::Up, {4, 4}, false},
    };
    EXPECT_EQ(Input::PointerEvents(), want);
    // The mouse stays in the list after its button is released, at its last position; finger 5 is
    // there because it is still down.
    const std::vector<PointerState> pointers = {{kMousePointerId, {4, 4}, false, false}, {5, {52, 50}, true, true}};
    EXPECT_EQ(Input::Pointers(), pointers);
    f.engine.RunFrames(1);
    EXPECT_TRUE(Input::PointerEvents().empty());
}

// No fixture is built, so there is no system to ask, and the static functions have to fall back to
// idle and empty results.
TEST(InputSystem, StaticInputReadsIdleWithoutASystem) {
    EXPECT_EQ(Input::GetAction(Action::Jump), kIdle);
    EXPECT_TRUE(Input::PointerEvents().empty());
    EXPECT_FALSE(Input::AnyGamepadInUse());
}

}  // namespace
}  // namespace rb
