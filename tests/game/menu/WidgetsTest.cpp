/*
 * Checks the menu's button and toggle helpers on a bare canvas, with game time frozen so that an
 * animation tied to scaled time would never finish. Most tests send pointer events straight to a
 * widget, run enough frames for its animation and read back the scale or the fade alpha; one goes
 * through the real input system instead. Haptic taps are caught by a handler the fixture installs
 * and collected in a list. The toggle tests extend the same fixture and switch their object on
 * last, so the helper starts with its lists already filled.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiImage.h"
#include "game/menu/ButtonEffect.h"
#include "game/menu/CustomButton.h"
#include "game/menu/ToggleHelper.h"
#include "game/services/Haptics.h"

namespace rb::game::test {
namespace {

// The time scale is 0 throughout: every widget animation must run on real time.
class WidgetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Time::SetTimeScale(0.0f);
        // The handler captures this fixture, so TearDown has to remove it before the fixture goes
        // away.
        Haptics::SetRumbleHandler([this](HapticKind kind) {
            haptics.push_back(kind);
            return true;
        });
    }
    void TearDown() override {
        // The time scale is global, and a zero left behind would freeze whatever test runs next.
        Time::SetTimeScale(1.0f);
        Haptics::SetRumbleHandler(nullptr);
    }
    // Counts 60 frames to the second. The cast drops any fraction, and two extra frames let the
    // animation reach its end value: 0.2 s gives 12 + 2 = 14 frames.
    void RunSeconds(float s) { engine.RunFrames(static_cast<int>(s * 60.0f) + 2); }
    static float ScaleOf(const GameObject* go) { return go->transform().LocalScale().x; }

    // The order of these members matters: the scene is created from the engine and the canvas from
    // the scene, and members are initialised in the order they are declared.
    Engine engine{{.deterministic = true}};
    Scene& scene = engine.scenes().CreateEmptyActiveScene();
    GameObject* root = ui::CreateCanvas(scene, "Canvas")->gameObject();
    std::vector<HapticKind> haptics;
    PointerEventData pointer;
};

TEST_F(WidgetsTest, ButtonEffectShrinksWhilePressedOrHoveredAndTurnsTheTintOff) {
    Button* button = ui::CreateButton(root, "b", {}, {100, 50});
    auto* effect = button->gameObject()->AddComponent<ButtonEffect>();
    GameObject* go = button->gameObject();
    // Adding the effect switches off the button's own transition, so the scale is the one reaction
    // to a press.
    EXPECT_EQ(button->transition, SelectableTransition::None);

    effect->OnPointerDown(pointer);
    EXPECT_EQ(haptics, std::vector<HapticKind>{HapticKind::Selection});
    RunSeconds(ButtonEffect::kDuration);
    EXPECT_FLOAT_EQ(ScaleOf(go), ButtonEffect::kPressedScale);
    effect->OnPointerUp(pointer);
    RunSeconds(ButtonEffect::kDuration);
    EXPECT_FLOAT_EQ(ScaleOf(go), 1.0f);

    // Hovering shrinks the button to the same scale as a press, but without a haptic tap, so the
    // count at the end is still one.
    effect->OnPointerEnter(pointer);
    EXPECT_TRUE(effect->isEnter());
    RunSeconds(ButtonEffect::kDuration);
    EXPECT_FLOAT_EQ(ScaleOf(go), ButtonEffect::kPressedScale);
    effect->OnPointerExit(pointer);
    EXPECT_FALSE(effect->isEnter());
    RunSeconds(ButtonEffect::kDuration);
    EXPECT_FLOAT_EQ(ScaleOf(go), 1.0f);
    EXPECT_EQ(haptics.size(), 1u) << "only a press taps";
}

TEST_F(WidgetsTest, ButtonEffectFollowsARealFingerAndTheButtonStillClicksOnRelease) {
    InputSystem input{engine};
    Button* button = ui::CreateButton(root, "b", {0, 0}, {200, 100});
    button->gameObject()->AddComponent<ButtonEffect>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    // The point must hit the button placed at {0, 0}, or neither the shrink nor the click would
    // happen. The click count stays at zero until the finger lifts.
    input.PointerDown(1, {640, 360}, true);
    RunSeconds(ButtonEffect::kDuration);
    EXPECT_FLOAT_EQ(ScaleOf(button->gameObject()), ButtonEffect::kPressedScale);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(haptics, std::vector<HapticKind>{HapticKind::Selection});
    input.PointerUp(1, {640, 360}, true);
    RunSeconds(ButtonEffect::kDuration);
    EXPECT_FLOAT_EQ(ScaleOf(button->gameObject()), 1.0f);
    EXPECT_EQ(clicks, 1);
}

TEST_F(WidgetsTest, ButtonEffectIgnoresPressAndHoverOnADisabledButton) {
    Button* button = ui::CreateButton(root, "b", {}, {100, 50});
    auto* effect = button->gameObject()->AddComponent<ButtonEffect>();
    // Switched off after the effect was added, so the effect has to look at the flag when an event
    // arrives and not just once at the start.
    button->interactable = false;
    effect->OnPointerDown(pointer);
    effect->OnPointerEnter(pointer);
    RunSeconds(ButtonEffect::kDuration);
    EXPECT_FLOAT_EQ(ScaleOf(button->gameObject()), 1.0f);
    EXPECT_FALSE(effect->isEnter());
    EXPECT_TRUE(haptics.empty());
}

TEST_F(WidgetsTest, CustomButtonClicksOnThePressAndScalesItsTarget) {
    GameObject* go = ui::CreateImage(root, "custom", {}, {100, 50})->gameObject();
    // The target is a child with its own transform, which lets the test tell scaling the face from
    // scaling the whole widget.
    GameObject* target = ui::CreateImage(go, "face", {}, {100, 50})->gameObject();
    auto* custom = go->AddComponent<CustomButton>();
    custom->targetGraphic = target;
    std::vector<std::string> events;
    custom->onClick.AddListener([&] { events.push_back("click"); });
    custom->onEnter.AddListener([&] { events.push_back("enter"); });
    custom->onExit.AddListener([&] { events.push_back("exit"); });

    // Unlike the plain button above, this one clicks on the press. No release is sent in this
    // test, so it is the exit further down that brings the scale back to 1.
    custom->OnPointerDown(pointer);
    EXPECT_EQ(events, std::vector<std::string>{"click"}) << "on the press, before any release";
    RunSeconds(CustomButton::kDuration);
    EXPECT_FLOAT_EQ(ScaleOf(target), CustomButton::kPressedScale);
    EXPECT_FLOAT_EQ(ScaleOf(go), 1.0f) << "only the target moves";

    // Two enters in a row fire the event twice; repeats are not filtered out.
    custom->OnPointerEnter(pointer);
    custom->OnPointerEnter(pointer);
    EXPECT_TRUE(custom->isEnter());
    custom->OnPointerExit(pointer);
    RunSeconds(CustomButton::kDuration);
    EXPECT_FLOAT_EQ(ScaleOf(target), 1.0f);
    EXPECT_FALSE(custom->isEnter());
    EXPECT_EQ(events, (std::vector<std::string>{"click", "enter", "enter", "exit"}));

    // From here the three handlers must leave the event list at four entries and the target at
    // full scale.
    custom->interactive = false;
    custom->OnPointerDown(pointer);
    custom->OnPointerEnter(pointer);
    custom->OnPointerExit(pointer);
    RunSeconds(CustomButton::kDuration);
    EXPECT_EQ(events.size(), 4u) << "nothing fires while not interactive";
    EXPECT_FLOAT_EQ(ScaleOf(target), 1.0f);
    EXPECT_FALSE(custom->isEnter());
}

class ToggleHelperTest : public WidgetsTest {
protected:
    // The toggle's object stays inactive until the fields are set, as a scene load does.
    ToggleHelper* Make(bool isOn) {
        // Builds a fresh toggle and two images on each call. The members point at the latest set,
        // while the list of heard values is shared between calls.
        toggle = ui::CreateToggle(root, "tab", {}, {80, 80}, isOn);
        GameObject* go = toggle->gameObject();
        go->SetActive(false);
        // Added before the object is activated, so this listener is in place when the helper
        // announces the starting state.
        toggle->onValueChanged += [this](bool v) { heard.push_back(v); };
        on = ui::CreateImage(root, "on", {}, {10, 10});
        off = ui::CreateImage(root, "off", {}, {10, 10});
        auto* helper = go->AddComponent<ToggleHelper>();
        // The null entry is deliberate: the helper must skip an empty slot in its list.
        helper->onObjects = {on, nullptr};
        helper->offObjects = {off};
        // Activation lets the helper start, and by now both lists are filled.
        go->SetActive(true);
        return helper;
    }
    std::pair<float, float> Alphas() const { return {on->crossFadeAlpha, off->crossFadeAlpha}; }

    Toggle* toggle = nullptr;
    UiImage* on = nullptr;
    UiImage* off = nullptr;
    std::vector<bool> heard;
};

TEST_F(ToggleHelperTest, EveryListenerHearsTheStartingStateAndTheGraphicsFadeOnRealTime) {
    for (bool isOn : {true, false}) {
        SCOPED_TRACE(isOn);
        // Both passes write to the same list, so it is emptied to show that each start is
        // announced exactly once.
        heard.clear();
        Make(isOn);
        EXPECT_EQ(heard, std::vector<bool>{isOn});
        RunSeconds(ToggleHelper::kFadeDuration);
        // The alphas are compared exactly, so a fade must finish on 0 or 1 and not merely near it.
        EXPECT_EQ(Alphas(), (std::pair<float, float>{isOn ? 1.0f : 0.0f, isOn ? 0.0f : 1.0f}));
    }
}

TEST_F(ToggleHelperTest, FlippingFadesOverTheDurationAndInstantChangesWin) {
    ToggleHelper* helper = Make(true);
    RunSeconds(ToggleHelper::kFadeDuration);
    toggle->SetIsOn(false);
    // Two frames are enough to begin the fade but not to finish it, so the alphas are caught
    // partway.
    engine.RunFrames(2);
    const auto [midOn, midOff] = Alphas();
    EXPECT_GT(midOn, 0.0f);
    EXPECT_LT(midOn, 1.0f);
    EXPECT_LT(midOff, 1.0f);
    // An instant change in the middle of a fade is not undone by the rest of the fade.
    helper->OnValueChange(true, 0.0f);
    EXPECT_EQ(Alphas(), (std::pair<float, float>{1.0f, 0.0f}));
    RunSeconds(ToggleHelper::kFadeDuration);
    EXPECT_EQ(Alphas(), (std::pair<float, float>{1.0f, 0.0f}));
    // ...and a timed change after an instant one brings a hidden graphic back.
    helper->OnValueChange(false, 0.0f);
    // The instant change has just hidden this graphic, and a timed fade must be able to start from
    // there and reach full alpha.
    helper->OnValueChange(true, 0.2f);
    RunSeconds(0.2f);
    EXPECT_EQ(Alphas(), (std::pair<float, float>{1.0f, 0.0f}));
    // Checks the colour really used for drawing as well as the fade factor.
    EXPECT_FLOAT_EQ(on->EffectiveColor().a, 1.0f);
}

TEST_F(ToggleHelperTest, WithoutAToggleItDoesNothing) {
    GameObject* go = ui::CreateImage(root, "plain", {}, {10, 10})->gameObject();
    auto* helper = go->AddComponent<ToggleHelper>();
    EXPECT_EQ(helper->toggle(), nullptr);
    helper->OnValueChange(true, 0.0f);  // empty lists: nothing to touch
}

}  // namespace
}  // namespace rb::game::test
