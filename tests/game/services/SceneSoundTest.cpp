/*
 * Builds the sound objects for a scene from a clip library and checks that they play. The first
 * test uses the game's real audio directory for the three scene kinds listed; the second uses a
 * library holding just one clip to see how gaps are reported. Sound preferences and the mixer are
 * shared by the process, so ForgetSoundSettings clears them around the tests.
 */
#include "game/services/SceneSound.h"

#include <gtest/gtest.h>

#include "engine/audio/ClipLibrary.h"
#include "engine/core/Log.h"
#include "game/services/SoundFixture.h"
#include "game/services/SoundInGameManager.h"
#include "game/services/SoundMenuManager.h"

namespace rb::game {
namespace {

TEST(SceneSound, EverySceneKindGetsWorkingSoundFromTheGamesClips) {
    ClipLibrary lib;
    ASSERT_TRUE(lib.LoadDirectory(std::string(RB_CONTENT_DIR) + "/audio").errors.empty());
    for (SceneSoundKind kind : {SceneSoundKind::Level, SceneSoundKind::Menu, SceneSoundKind::Race}) {
        // Clears the stored settings before the scene is built, so one kind cannot affect the
        // next.
        test::ForgetSoundSettings();
        Engine engine({.deterministic = true});
        Scene& scene = engine.scenes().CreateEmptyActiveScene();
        SceneSound sound = BuildSceneSound(scene, kind, lib);
        EXPECT_TRUE(sound.missingClips.empty());
        // A menu scene gets the menu cues and the other two kinds get the in-game cues, never
        // both.
        EXPECT_EQ(sound.menu != nullptr, kind == SceneSoundKind::Menu);
        EXPECT_EQ(sound.inGame != nullptr, kind != SceneSoundKind::Menu);
        engine.RunFrames(1);
        int done = 0;
        sound.manager->PlayButtonSound([&] { done++; });
        // Waits for the clip plus 0.05 s, three extra frames at 60 per second, so a callback that
        // fired twice in that time would also be noticed.
        engine.RunSeconds(lib.Find("buttonSound")->length() + 0.05);
        EXPECT_EQ(done, 1);
        if (sound.inGame) sound.inGame->PlayBgmSound();
        if (sound.menu) sound.menu->PlayBgmSound();
        EXPECT_TRUE(sound.music->IsPlaying());
    }
    test::ForgetSoundSettings();
}

TEST(SceneSound, MissingClipsAreNamedOnceAndTheRestStillPlays) {
    ClipLibrary lib;
    lib.Add(AudioClip::Silence("buttonSound", 0.1));
    Engine engine({.deterministic = true});
    Scene& scene = engine.scenes().CreateEmptyActiveScene();
    ScopedLogCapture log;
    SceneSound sound = BuildSceneSound(scene, SceneSoundKind::Menu, lib);
    // The order matters: the shared clips come first, then the menu's own, and buttonSound is
    // absent because the library has it.
    EXPECT_EQ(sound.missingClips, (std::vector<std::string>{"popupOpenSound", "popupCloseSound", "win", "spinSound", "bgmMenu"}));
    EXPECT_TRUE(log.Contains("no clip named popupOpenSound, popupCloseSound, win, spinSound, bgmMenu"));
    sound.menu->PlayBgmSound();  // an empty list: nothing plays, nothing breaks
    EXPECT_FALSE(sound.music->IsPlaying());
    // The gaps do not disable the manager: the one clip that exists still gets an effect player.
    EXPECT_NE(sound.manager->PlaySfx(lib.Find("buttonSound")), nullptr);
    test::ForgetSoundSettings();
}

}  // namespace
}  // namespace rb::game
