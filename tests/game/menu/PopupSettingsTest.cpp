/*
 * Drives the settings popup inside a level scene through its toggles, step buttons and key
 * buttons, and checks what reaches PlayerPrefs, the audio mixer, the camera shake switch and the
 * input bindings. Much of that state is static and outlives a test, so the fixture clears the
 * control settings, volumes and key bindings both before and after each one. Open shows the popup
 * through the layer's controller and waits for its animation. The pause popup is opened in turn to
 * show that both work on the same stored values, and a last test renders a frame and samples one
 * pixel of it.
 */
#include "game/menu/PopupSettings.h"


#include "engine/camera/CameraShake.h"
#include "engine/render/Atlas.h"
#include "engine/render/Image.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Text.h"
#include "engine/audio/AudioMixer.h"
#include "engine/input/Input.h"
#include "engine/audio/AudioSystem.h"
#include "game/services/ControlSettings.h"
#include "game/services/KeyBindingSettings.h"
#include "game/services/SoundManager.h"
#include "tests/game/level/InGamePopupsFixture.h"
#include "tests/game/PictureSupport.h"

namespace ingame {
namespace {

using platform::PlayerPrefs;

// Brings the control settings, volumes and key bindings back to their defaults by removing what is
// stored. The bgm, sfx and vibration switches are not touched, so a test that needs those fresh
// has to delete them itself.
void ForgetControlPrefs() {
    for (std::string_view key :
         {ControlSettings::kTouchSizeKey, ControlSettings::kTouchAlphaKey, ControlSettings::kScreenShakeKey})
        PlayerPrefs::DeleteKey(key);
    // The camera keeps its own static flag, which deleting the stored key does not change.
    CameraShake::allowShake = true;
    PlayerPrefs::DeleteKey(SoundManager::SOUND_BGM_VOLUME);
    PlayerPrefs::DeleteKey(SoundManager::SOUND_SFX_VOLUME);
    KeyBindingSettings::Reset();
}

// The settings popup in a level scene beside the pause popup, which shows the same settings.
class PopupSettingsTest : public InGamePopupsTest {
protected:
    void SetUp() override {
        InGamePopupsTest::SetUp();
        // Done once the base fixture is up and before the popup is built, so the popup starts from
        // the defaults.
        ForgetControlPrefs();
        popup = BuildPopupSettings(layer.root);
    }
    void TearDown() override {
        // The stored values are cleared while the base fixture still stands, the reverse of the
        // order in SetUp.
        ForgetControlPrefs();
        InGamePopupsTest::TearDown();
    }
    void Open() {
        popup->gameObject()->SetActive(true);
        popup->Show(*layer.controller);
        RunAnimation();
    }
    void CloseSettings() {
        Tap(popup->closeButton);
        RunAnimation();
    }
    // What the pause popup shows when it opens.
    void OpenAndClosePause() {
        popups.hub->OpenPopupPause();
        RunAnimation();
        Tap(popups.pause->closeButton);
        RunAnimation();
    }
    // Goes through SetIsOn, so the toggle's change handling runs and the setting is stored. The
    // ASSERT leaves this helper alone: after a dead toggle the calling test carries on.
    static void Flip(const WeakRef<Toggle>& toggle) {
        ASSERT_TRUE(toggle.Get());
        toggle->SetIsOn(!toggle->isOn());
    }
    // A missing label gives a readable mismatch instead of a crash.
    static std::string TextOf(const WeakRef<Text>& t) { return t.Get() ? t->text : "<none>"; }

    PopupSettings* popup = nullptr;
};

TEST_F(PopupSettingsTest, SoundAndVibrationShareTheStoredSettingsWithThePausePopup) {
    // Pointers to members let one loop body run over three pairs of toggles, one from each popup.
    struct Case {
        const char* key;
        WeakRef<Toggle> PopupSettings::*mine;
        WeakRef<Toggle> PopupPause::*pauses;
        const char* mixerParameter;  // null: no mixer side
    };
    const Case cases[] = {
        {"bgm", &PopupSettings::bgmToggle, &PopupPause::bgmToggle, "Bgm"},
        {"sfx", &PopupSettings::sfxToggle, &PopupPause::sfxToggle, "Sfx"},
        {"vibration", &PopupSettings::vibrateToggle, &PopupPause::vibrateToggle, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        Open();
        ASSERT_TRUE((popup->*c.mine)->isOn()) << "a fresh install has it on";
        Flip(popup->*c.mine);
        // A switch is stored as -1 for off and 0 for on. The fallback 99 is neither, so it would
        // reveal a key that was never written.
        EXPECT_EQ(PlayerPrefs::GetInt(c.key, 99), -1);
        if (c.mixerParameter) {
            // Off is the mixer's floor of -80 dB, not a muted flag.
            EXPECT_EQ(AudioSystem::Instance().mixer().GetFloat(c.mixerParameter), -80.0f);
        }
        CloseSettings();
        OpenAndClosePause();
        EXPECT_FALSE((popups.pause->*c.pauses)->isOn()) << "the pause popup reads what the settings wrote";

        // And back the other way: the pause popup turns it on again, and the settings show it.
        popups.hub->OpenPopupPause();
        RunAnimation();
        Flip(popups.pause->*c.pauses);
        Tap(popups.pause->closeButton);
        RunAnimation();
        Open();
        EXPECT_TRUE((popup->*c.mine)->isOn());
        // On is stored as 0 again, not as 1, whichever popup turned it on.
        EXPECT_EQ(PlayerPrefs::GetInt(c.key, 99), 0);
        CloseSettings();
    }
}

TEST_F(PopupSettingsTest, ChangesSurviveARestart) {
    // The test holds its own reference to the store, so the contents outlive PlayerPrefs::Close
    // and can be opened again below.
    auto store = std::make_shared<platform::KeyValueStore>("");
    PlayerPrefs::Open(store);
    Open();
    Flip(popup->bgmToggle);
    Flip(popup->vibrateToggle);
    Flip(popup->shakeToggle);
    Tap(popup->touchSizeUpButton);
    Tap(popup->touchAlphaDownButton);
    CloseSettings();

    // The next run: nothing in memory, only what reached the store.
    PlayerPrefs::Close();
    // These deletes must come between Close and Open: they then clear the values in memory and
    // leave alone what was written to the store. With the store open they would erase the very
    // values under test.
    for (std::string_view key : {"bgm", "sfx", "vibration"}) PlayerPrefs::DeleteKey(key);
    ForgetControlPrefs();
    PlayerPrefs::Open(store);
    Open();
    EXPECT_FALSE(popup->bgmToggle->isOn());
    // This switch was not flipped, so it has to come back on while its two neighbours come back
    // off.
    EXPECT_TRUE(popup->sfxToggle->isOn());
    EXPECT_FALSE(popup->vibrateToggle->isOn());
    EXPECT_FALSE(popup->shakeToggle->isOn());
    // One step up from 100% is 125%, and one step down from 60% opacity is 40%.
    EXPECT_EQ(TextOf(popup->touchSizeText), "125%");
    EXPECT_EQ(TextOf(popup->touchAlphaText), "40%");
}

TEST_F(PopupSettingsTest, ScreenShakeReachesTheCamera) {
    Open();
    ASSERT_TRUE(popup->shakeToggle->isOn());
    Flip(popup->shakeToggle);
    // The stored setting and the camera's flag are two separate values, and a flip has to move
    // both without a restart or a reopened popup.
    EXPECT_FALSE(ControlSettings::ScreenShake());
    EXPECT_FALSE(CameraShake::allowShake);
    Flip(popup->shakeToggle);
    EXPECT_TRUE(ControlSettings::ScreenShake());
    EXPECT_TRUE(CameraShake::allowShake);
}

TEST_F(PopupSettingsTest, TouchButtonsStepBetweenTheirLimits) {
    // Size starts at 100% and moves in steps of 25 between 75 and 150; opacity starts at 60% and
    // moves in steps of 20 between 20 and 100.
    struct Case {
        const char* what;
        WeakRef<Button> PopupSettings::*button;
        WeakRef<Text> PopupSettings::*text;
        int (*stored)();
        std::vector<int> afterEachTap;  // a repeated last value: the button is spent
    };
    const Case cases[] = {
        {"size up", &PopupSettings::touchSizeUpButton, &PopupSettings::touchSizeText,
         &ControlSettings::TouchSizePercent, {125, 150, 150}},
        {"size down", &PopupSettings::touchSizeDownButton, &PopupSettings::touchSizeText,
         &ControlSettings::TouchSizePercent, {75, 75}},
        {"opacity up", &PopupSettings::touchAlphaUpButton, &PopupSettings::touchAlphaText,
         &ControlSettings::TouchAlphaPercent, {80, 100, 100}},
        {"opacity down", &PopupSettings::touchAlphaDownButton, &PopupSettings::touchAlphaText,
         &ControlSettings::TouchAlphaPercent, {40, 20, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case counts its taps from the defaults, so the previous case's steps are undone
        // before the popup opens and reads the stored values.
        ControlSettings::ResetVideoSettings();
        Open();
        for (size_t i = 0; i < c.afterEachTap.size(); ++i) {
            // A tap is expected to be refused when it leaves the value as it was. In {125, 150,
            // 150} that is the third one, i = 2; the first tap is never taken as spent.
            const bool spent = i > 0 && c.afterEachTap[i] == c.afterEachTap[i - 1];
            Button* b = (popup->*c.button).Get();
            ASSERT_TRUE(b);
            // Press is called directly because its result is part of the check: it returns false
            // when the button can no longer be used.
            EXPECT_EQ(b->Press(), !spent) << "tap " << i;
            EXPECT_EQ(c.stored(), c.afterEachTap[i]) << "tap " << i;
            EXPECT_EQ(TextOf(popup->*c.text), std::to_string(c.afterEachTap[i]) + "%");
        }
        CloseSettings();
    }
}

TEST_F(PopupSettingsTest, TheLevelsTouchButtonsFollowAtOnce) {
    // The object needs an image as well as a transform, because size goes to the transform's scale
    // and opacity to the image's alpha.
    GameObject* jump = scene->CreateObject("Jump");
    jump->AddComponent<UiImage>();
    auto* controls = scene->CreateObject("Controls")->AddComponent<ControlSettings>();
    controls->buttons.emplace_back(jump);
    engine.RunFrames(1);
    Open();
    Tap(popup->touchSizeUpButton);
    Tap(popup->touchAlphaUpButton);
    // One step up takes 100% to 125% and 60% to 80%, applied as the factors 1.25 and 0.8 while the
    // popup is still open.
    EXPECT_FLOAT_EQ(jump->transform().LocalScale().x, 1.25f);
    EXPECT_FLOAT_EQ(jump->GetComponent<UiImage>()->color.a, 0.8f);
}

TEST_F(PopupSettingsTest, ResetPutsTheVideoSettingsBackAndLeavesTheSoundAlone) {
    Open();
    Flip(popup->bgmToggle);
    Flip(popup->shakeToggle);
    Tap(popup->touchSizeUpButton);
    Tap(popup->touchAlphaDownButton);
    // The reset covers shake, touch size and touch opacity. Music was switched off above so that
    // the checks can tell that the reset passes it by.
    Tap(popup->resetVideoButton);
    EXPECT_EQ(ControlSettings::TouchSizePercent(), ControlSettings::kTouchSizeDefaultPercent);
    EXPECT_EQ(ControlSettings::TouchAlphaPercent(), ControlSettings::kTouchAlphaDefaultPercent);
    EXPECT_TRUE(ControlSettings::ScreenShake());
    EXPECT_TRUE(popup->shakeToggle->isOn()) << "the popup shows the reset at once";
    EXPECT_EQ(TextOf(popup->touchSizeText), "100%");
    EXPECT_EQ(TextOf(popup->touchAlphaText), "60%");
    EXPECT_FALSE(SoundManager::IsBgm()) << "music is not a video setting";
    EXPECT_TRUE(popup->IsShowing());
}

TEST_F(PopupSettingsTest, VolumesStepByTenthsIntoTheMixerAndLeaveTheSwitchesStoredAsBefore) {
    SoundManager* manager = scene->CreateObject("Sound")->AddComponent<SoundManager>();
    engine.RunFrames(1);
    Open();
    EXPECT_EQ(TextOf(popup->bgmVolumeText), "100%");
    // At full volume there is no step left upwards, so the button is already disabled on opening.
    EXPECT_FALSE(popup->bgmVolumeUpButton->interactable);
    Tap(popup->bgmVolumeDownButton);
    Tap(popup->bgmVolumeDownButton);
    EXPECT_EQ(TextOf(popup->bgmVolumeText), "80%");
    AudioMixer& mixer = AudioSystem::Instance().mixer();
    // The gain is the square of the share shown: 80% gives 0.8 * 0.8 = 0.64, which is then turned
    // into decibels for the mixer.
    EXPECT_NEAR(*mixer.GetFloat("Bgm"), AudioMixer::LinearToDecibels(0.64f), 1e-4);
    EXPECT_EQ(*mixer.GetFloat("Sfx"), 0.0f);
    EXPECT_EQ(PlayerPrefs::GetInt("bgm", 99), 0) << "the switch's stored value keeps its meaning";
    // Ten taps lead from 100% to 0%. The two spare rounds do nothing, because the button is
    // disabled once the bottom is reached.
    for (int i = 0; i < 12; ++i)
        if (popup->sfxVolumeDownButton->interactable) Tap(popup->sfxVolumeDownButton);
    EXPECT_EQ(TextOf(popup->sfxVolumeText), "0%");
    EXPECT_FALSE(popup->sfxVolumeDownButton->interactable);
    // Zero gain has no finite value in decibels, so 0% has to end at the floor of -80.
    EXPECT_EQ(*mixer.GetFloat("Sfx"), -80.0f) << "nothing left to hear";
    // A volume of 0% is not the same as the switch being off: the two are kept apart.
    EXPECT_TRUE(popup->sfxToggle->isOn());
    // Off and on again comes back at the chosen loudness.
    Flip(popup->bgmToggle);
    EXPECT_EQ(*mixer.GetFloat("Bgm"), -80.0f);
    Flip(popup->bgmToggle);
    EXPECT_NEAR(*mixer.GetFloat("Bgm"), AudioMixer::LinearToDecibels(0.64f), 1e-4);
    Destroy(manager->gameObject());
    engine.RunFrames(1);
    // The mixer belongs to the AudioSystem singleton and would carry these levels into later
    // tests. It is reset last, after the manager has gone.
    mixer.Reset();
}

TEST_F(PopupSettingsTest, AKeyButtonBindsTheNextKeyPressedAndEscapeGivesUp) {
    Open();
    // Index 2 is the jump key and index 0 the key for left, as the binding checks below show.
    EXPECT_EQ(TextOf(popup->keyTexts[2]), "Space");
    Tap(popup->keyButtons[2]);
    EXPECT_EQ(TextOf(popup->keyTexts[2]), PopupSettings::kPressAKey);
    input.KeyDown(Key::P);  // pause keeps its key: still waiting
    input.KeyUp(Key::P);
    EXPECT_EQ(TextOf(popup->keyTexts[2]), PopupSettings::kPressAKey);
    input.KeyDown(Key::K);
    input.KeyUp(Key::K);
    EXPECT_EQ(TextOf(popup->keyTexts[2]), "K");
    EXPECT_EQ(input.bindings().ForKey(Key::K), Action::Jump) << "in force at once";
    // Binding moves the action to the new key, so the old key no longer leads to it.
    EXPECT_EQ(input.bindings().ForKey(Key::Space), std::nullopt);
    // A frame has to pass before the action's state is read, or a jump caused by the same key
    // press would go unnoticed.
    engine.RunFrames(1);
    EXPECT_FALSE(Input::GetAction(Action::Jump).held) << "the key that was bound did not also jump";

    Tap(popup->keyButtons[0]);
    input.KeyDown(Key::Escape);
    input.KeyUp(Key::Escape);
    EXPECT_EQ(TextOf(popup->keyTexts[0]), "A");
    // Giving up stores nothing: the A shown is the built-in key, not a saved choice.
    EXPECT_EQ(KeyBindingSettings::StoredKey(Action::Left), std::nullopt);
    EXPECT_TRUE(popup->gameObject()->activeSelf()) << "the Escape went to the key button, not the popup";

    // Closing while a key is awaited stops waiting; reset brings the built-in keys back.
    Tap(popup->keyButtons[1]);
    CloseSettings();
    // If the wait outlived the popup, the next key pressed in the level would be taken for a
    // binding.
    EXPECT_FALSE(input.capturingKey());
    Open();
    Tap(popup->resetVideoButton);
    EXPECT_EQ(TextOf(popup->keyTexts[2]), "Space");
    EXPECT_EQ(input.bindings().ForKey(Key::Space), Action::Jump);
}

// Opening clamps for display only: a stored opacity of 3 is shown as 20%, the lowest step, while
// the 3 stays in the store. Setting the toggles during opening must not write either.
TEST_F(PopupSettingsTest, OpensOnTheStoredValuesEvenDamagedOnes) {
    PlayerPrefs::SetInt(ControlSettings::kTouchSizeKey, 75);
    PlayerPrefs::SetInt(ControlSettings::kTouchAlphaKey, 3);  // hand-edited below the floor
    PlayerPrefs::SetInt("sfx", -1);
    Open();
    EXPECT_EQ(TextOf(popup->touchSizeText), "75%");
    EXPECT_EQ(TextOf(popup->touchAlphaText), "20%");
    EXPECT_FALSE(popup->touchSizeDownButton->interactable);
    EXPECT_FALSE(popup->touchAlphaDownButton->interactable);
    EXPECT_TRUE(popup->touchAlphaUpButton->interactable);
    EXPECT_FALSE(popup->sfxToggle->isOn());
    EXPECT_EQ(PlayerPrefs::GetInt("sfx", 99), -1) << "showing the settings writes nothing";
    EXPECT_EQ(PlayerPrefs::GetInt(ControlSettings::kTouchAlphaKey, 99), 3);

    CloseSettings();
    EXPECT_FALSE(popup->gameObject()->activeSelf());
    EXPECT_EQ(layer.controller->StackCount(), 0);
}

// Draws the popup headless at 1280x720; with RB_MENU_PICTURES set to a folder the frame is
// written there as popup_settings.png.
class PopupSettingsPictureTest : public PopupSettingsTest {
protected:
    void SetUp() override {
        // The atlases have to be loaded before the base SetUp builds the popup. A failed ASSERT in
        // SetUp also keeps the test body from running.
        ASSERT_TRUE(rb::game::test::LoadBakedAtlases()) << "the art atlases are not baked in " << RB_BUILD_ASSET_DIR;
        PopupSettingsTest::SetUp();
        // The sky blue behind the popup has little red and much blue, so a missing button fails
        // the orange check instead of passing by chance.
        render.clearColor = Color::FromRGBA8(120, 190, 235);
    }
    // Declared before render, which holds a plain pointer to it: members are built in this order
    // and destroyed in reverse, so the device outlives its user.
    std::unique_ptr<RenderDevice> device = RenderDevice::CreateHeadless(1280, 720);
    RenderSystem render{engine, device.get()};
};

TEST_F(PopupSettingsPictureTest, Settings) {
    // Stored before Open, because the popup reads its switches when it opens.
    PlayerPrefs::SetInt("vibration", -1);  // one switch off
    Open();
    const Image picture = rb::game::test::CaptureFrame(render, "popup_settings");
    const Image* frame = &picture;
    // The orange reset button, beside its label.
    const Rgba8 reset = frame->At(640 + 220, 360 + 302);
    EXPECT_TRUE(reset.r > 200 && reset.b < 90) << int(reset.r) << "," << int(reset.g) << "," << int(reset.b);
}

}  // namespace
}  // namespace ingame
