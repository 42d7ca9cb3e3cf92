/*
 * Follows the touch button size, touch opacity and screen shake settings from the stored
 * preferences to the buttons and camera shake they control. The static functions of
 * ControlSettings clamp values both when reading and when storing, and announce changes through
 * Changed(), while a component in the scene applies them to its buttons. The preferences, the
 * shake flag and the listener list are shared by the whole process, so the fixture clears the
 * settings around every test. Buttons take the stored values once a frame has run after they are
 * built; later changes reach them inside the setter call.
 */
#include "game/services/ControlSettings.h"

#include <gtest/gtest.h>

#include <memory>
#include <string_view>

#include "engine/camera/CameraShake.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"
#include "game/scenes/LevelScene.h"
#include "platform/TempFolder.h"

namespace rb::game {
namespace {

using platform::PlayerPrefs;

// Closing comes first to let go of any store a test opened, so the deletions act on the
// preferences that remain afterwards. The shake flag is a separate static that deleting keys does
// not reset, so it is put back by hand.
void ForgetSettings() {
    PlayerPrefs::Close();
    for (auto key : {ControlSettings::kTouchSizeKey, ControlSettings::kTouchAlphaKey, ControlSettings::kScreenShakeKey})
        PlayerPrefs::DeleteKey(key);
    CameraShake::allowShake = true;
}

class ControlSettingsTest : public ::testing::Test {
protected:
    // Clearing before each test guards against values left by others, and clearing after it keeps
    // this test's values from leaking out.
    void SetUp() override { ForgetSettings(); }
    void TearDown() override { ForgetSettings(); }

    // Two buttons with pictures under a settings component, as the level builds them.
    ControlSettings* BuildButtons() {
        Scene& scene = engine.scenes().CreateEmptyActiveScene();
        GameObject* root = scene.CreateObject("TouchControls");
        auto* settings = root->AddComponent<ControlSettings>();
        for (const char* name : {"MoveLeft", "Jump"}) {
            GameObject* button = scene.CreateObject(name);
            button->SetParent(root);
            // An alpha of 0.55 is neither the default 0.6 nor a value these tests expect, so a
            // button the settings never reached would fail the check.
            button->AddComponent<UiImage>()->color = Color(1, 1, 1, 0.55f);
            settings->buttons.emplace_back(button);
        }
        return settings;
    }
    // Scale applies to x and y only; z must stay 1. An empty button list would pass unnoticed, so
    // callers must know that there are buttons.
    static void ExpectButtons(const ControlSettings& settings, float scale, float alpha) {
        for (const auto& ref : settings.buttons) {
            // A failed ASSERT here leaves only this helper, and the calling test carries on.
            ASSERT_NE(ref.Get(), nullptr);
            const Vector3 s = ref->transform().LocalScale();
            EXPECT_FLOAT_EQ(s.x, scale) << ref->name;
            EXPECT_FLOAT_EQ(s.y, scale) << ref->name;
            EXPECT_FLOAT_EQ(s.z, 1.0f) << ref->name;
            EXPECT_FLOAT_EQ(ref->GetComponent<UiImage>()->color.a, alpha) << ref->name;
        }
    }

    Engine engine{{.deterministic = true}};
};

TEST_F(ControlSettingsTest, NothingStoredReadsAsTheDefaults) {
    EXPECT_EQ(ControlSettings::TouchSizePercent(), ControlSettings::kTouchSizeDefaultPercent);
    EXPECT_FLOAT_EQ(ControlSettings::TouchScale(), 1.0f);
    EXPECT_FLOAT_EQ(ControlSettings::TouchOpacity(), 0.6f);
    EXPECT_TRUE(ControlSettings::ScreenShake());
}

// Damaged or hand-edited prefs must never give buttons too small, too big or invisible.
TEST_F(ControlSettingsTest, BadStoredValuesAreClampedOnRead) {
    struct Case {
        std::string_view key;
        int stored;
        int expected;
    };
    // Each limit is tried at and just beyond its edge: size is held to 75 to 150 and opacity to 20
    // to 100. The smallest int is written as a subtraction because 2147483648 does not fit in an
    // int literal.
    const Case cases[] = {
        {ControlSettings::kTouchSizeKey, 0, 75},       {ControlSettings::kTouchSizeKey, -40, 75},
        {ControlSettings::kTouchSizeKey, 74, 75},      {ControlSettings::kTouchSizeKey, 75, 75},
        {ControlSettings::kTouchSizeKey, 150, 150},    {ControlSettings::kTouchSizeKey, 151, 150},
        {ControlSettings::kTouchSizeKey, 2147483647, 150},
        {ControlSettings::kTouchAlphaKey, 0, 20},      {ControlSettings::kTouchAlphaKey, 19, 20},
        {ControlSettings::kTouchAlphaKey, 45, 45},     {ControlSettings::kTouchAlphaKey, 100, 100},
        {ControlSettings::kTouchAlphaKey, 1000, 100},  {ControlSettings::kTouchAlphaKey, -2147483647 - 1, 20},
    };
    for (const Case& c : cases) {
        // Written straight to the preferences, because the setters would clamp the value before it
        // was stored.
        PlayerPrefs::SetInt(c.key, c.stored);
        const int read = c.key == ControlSettings::kTouchSizeKey ? ControlSettings::TouchSizePercent()
                                                                 : ControlSettings::TouchAlphaPercent();
        EXPECT_EQ(read, c.expected) << c.key << " stored " << c.stored;
    }

    // Only positive numbers mean on: 7 reads as true but -3 as false, so a plain test for nonzero
    // would not do.
    const struct {
        int stored;
        bool on;
    } shakes[] = {{0, false}, {1, true}, {-3, false}, {7, true}};
    for (const auto& s : shakes) {
        PlayerPrefs::SetInt(ControlSettings::kScreenShakeKey, s.stored);
        EXPECT_EQ(ControlSettings::ScreenShake(), s.on) << "stored " << s.stored;
    }
}

TEST_F(ControlSettingsTest, SettersClampWhatTheyStore) {
    ControlSettings::SetTouchSizePercent(500);
    // Read directly from the preferences, since the clamp in TouchSizePercent would hide an
    // out-of-range stored value.
    EXPECT_EQ(PlayerPrefs::GetInt(ControlSettings::kTouchSizeKey), 150);
    ControlSettings::SetTouchSizePercent(10);
    EXPECT_EQ(PlayerPrefs::GetInt(ControlSettings::kTouchSizeKey), 75);
    ControlSettings::SetTouchAlphaPercent(-5);
    EXPECT_EQ(PlayerPrefs::GetInt(ControlSettings::kTouchAlphaKey), 20);
    ControlSettings::SetTouchAlphaPercent(80);
    EXPECT_EQ(PlayerPrefs::GetInt(ControlSettings::kTouchAlphaKey), 80);
    ControlSettings::SetScreenShake(false);
    // The fallback of -1 tells a stored 0 apart from a missing key.
    EXPECT_EQ(PlayerPrefs::GetInt(ControlSettings::kScreenShakeKey, -1), 0);
}

TEST_F(ControlSettingsTest, SettingsOutliveAReopenOfThePrefs) {
    test::TempFolder folder;
    PlayerPrefs::Open(std::make_shared<platform::KeyValueStore>(folder.path()));
    ControlSettings::SetTouchSizePercent(130);
    ControlSettings::SetTouchAlphaPercent(35);
    ControlSettings::SetScreenShake(false);
    PlayerPrefs::Close();
    // Seeing the default while closed shows that the values read after reopening come from the
    // folder and not from memory.
    ASSERT_EQ(ControlSettings::TouchSizePercent(), 100) << "closed prefs should start empty";

    PlayerPrefs::Open(std::make_shared<platform::KeyValueStore>(folder.path()));
    EXPECT_EQ(ControlSettings::TouchSizePercent(), 130);
    EXPECT_EQ(ControlSettings::TouchAlphaPercent(), 35);
    EXPECT_FALSE(ControlSettings::ScreenShake());
}

TEST_F(ControlSettingsTest, ButtonsTakeTheStoredSettingsAtStart) {
    // Stored before the buttons exist, so they can only get these values at their start and not
    // through a change notice. 125 percent becomes a scale of 1.25.
    PlayerPrefs::SetInt(ControlSettings::kTouchSizeKey, 125);
    PlayerPrefs::SetInt(ControlSettings::kTouchAlphaKey, 999);  // mended to fully opaque
    ControlSettings* settings = BuildButtons();
    engine.RunFrames(1);
    ExpectButtons(*settings, 1.25f, 1.0f);
}

TEST_F(ControlSettingsTest, ChangesReachLiveButtonsAndTheCameraShake) {
    ControlSettings* settings = BuildButtons();
    engine.RunFrames(1);
    ExpectButtons(*settings, 1.0f, 0.6f);

    ControlSettings::SetTouchSizePercent(150);
    // No frame runs between the setter and this check, so the change must be applied at once. The
    // opacity is checked too, as changing one setting must leave the other alone.
    ExpectButtons(*settings, 1.5f, 0.6f);
    ControlSettings::SetTouchAlphaPercent(20);
    ExpectButtons(*settings, 1.5f, 0.2f);

    ControlSettings::SetScreenShake(false);
    EXPECT_FALSE(CameraShake::allowShake);
    ControlSettings::SetScreenShake(true);
    EXPECT_TRUE(CameraShake::allowShake);
}

TEST_F(ControlSettingsTest, ChangedFiresOnlyWhenWhatIsReadChanges) {
    int fired = 0;
    const auto id = ControlSettings::Changed().Add([&fired] { ++fired; });
    ControlSettings::SetTouchSizePercent(100);  // the default, already in effect
    EXPECT_EQ(fired, 0);
    ControlSettings::SetTouchSizePercent(120);
    EXPECT_EQ(fired, 1);
    ControlSettings::SetTouchSizePercent(120);
    EXPECT_EQ(fired, 1);
    // Going from 120 to 150 raises the count to 2. The comparison is made on the clamped value, so
    // the 151 that follows is no change.
    ControlSettings::SetTouchSizePercent(900);  // clamps to 150: a change
    ControlSettings::SetTouchSizePercent(151);  // clamps to 150 again: none
    EXPECT_EQ(fired, 2);
    ControlSettings::SetScreenShake(false);
    EXPECT_EQ(fired, 3);
    // The handler refers to a local variable while the event outlives the test, so leaving it
    // registered would let a later change write to a dead variable.
    ControlSettings::Changed().Remove(id);
}

TEST_F(ControlSettingsTest, ResetPutsEverythingBackAndUpdatesTheButtons) {
    ControlSettings* settings = BuildButtons();
    engine.RunFrames(1);
    ControlSettings::SetTouchSizePercent(80);
    ControlSettings::SetTouchAlphaPercent(90);
    ControlSettings::SetScreenShake(false);
    // Makes sure the shake was really off, or finding it on after the reset would prove nothing.
    ASSERT_FALSE(CameraShake::allowShake);

    ControlSettings::ResetVideoSettings();
    EXPECT_EQ(ControlSettings::TouchSizePercent(), 100);
    EXPECT_EQ(ControlSettings::TouchAlphaPercent(), 60);
    EXPECT_TRUE(ControlSettings::ScreenShake());
    EXPECT_TRUE(CameraShake::allowShake);
    ExpectButtons(*settings, 1.0f, 0.6f);
}

TEST_F(ControlSettingsTest, ADestroyedComponentStopsListening) {
    ControlSettings* settings = BuildButtons();
    engine.RunFrames(1);
    // Counted after a frame, when the component is already listening. The difference is checked
    // and not the total, so other listeners do not matter.
    const size_t listening = ControlSettings::Changed().Count();
    // Fetched before Destroy, because the component goes away together with its object.
    GameObject* root = settings->gameObject();
    Destroy(root);
    engine.RunFrames(1);
    EXPECT_EQ(ControlSettings::Changed().Count(), listening - 1);
    ControlSettings::SetTouchSizePercent(140);  // must not reach the destroyed buttons
}

// The level as the game builds it: its touch buttons take the stored settings and follow changes.
TEST_F(ControlSettingsTest, TheLevelsTouchButtonsFollowTheSettings) {
    InputSystem input{engine};
    UiSystem::Get(engine);
    // These settings are global, so they are reset before loading to keep values from earlier
    // tests out of the level.
    PhysicsSettings::Global().ResetToDefaults();
    PhysicsSettings::Global().LoadFromFile(std::string(RB_CONTENT_DIR) + "/config/physics_layers.json");
    PlayerPrefs::SetInt(ControlSettings::kTouchSizeKey, 90);
    PlayerPrefs::SetInt(ControlSettings::kTouchAlphaKey, 40);
    // Stored directly and not through SetScreenShake, so the flag is still true from SetUp.
    // Finding it false below proves that the level itself applied the stored value at start.
    PlayerPrefs::SetInt(ControlSettings::kScreenShakeKey, 0);
    Scene& scene = engine.scenes().CreateEmptyActiveScene("Level 1");
    BuildLevelScene(scene, 1);
    engine.RunFrames(1);

    GameObject* controls = nullptr;
    for (const auto& root : scene.roots())
        if (root->name == "TouchControls") controls = root.get();
    ASSERT_NE(controls, nullptr);
    auto* settings = controls->GetComponent<ControlSettings>();
    ASSERT_NE(settings, nullptr);
    // Guards the loops that follow: the index loop reads exactly three entries, and ExpectButtons
    // would accept an empty list.
    ASSERT_EQ(settings->buttons.size(), 3u);
    const char* names[] = {"MoveLeft", "MoveRight", "Jump"};
    for (size_t i = 0; i < 3; ++i) {
        ASSERT_NE(controls->Find(names[i]), nullptr) << names[i];
        // Compares the objects themselves, so each entry must be the level's actual button, in
        // this order, and not merely one with the same name.
        EXPECT_EQ(settings->buttons[i].Get(), controls->Find(names[i])) << names[i];
    }
    ExpectButtons(*settings, 0.9f, 0.4f);
    EXPECT_FALSE(CameraShake::allowShake);

    ControlSettings::SetTouchSizePercent(140);
    ExpectButtons(*settings, 1.4f, 0.4f);
    ControlSettings::ResetVideoSettings();
    ExpectButtons(*settings, 1.0f, 0.6f);
    EXPECT_TRUE(CameraShake::allowShake);
}

}  // namespace
}  // namespace rb::game
