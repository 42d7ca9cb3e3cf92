/*
 * Tests the cue classes that turn game moments into sounds through a SoundManager: effects, music
 * tracks and the win and lose jingles. CueScene adds the in-game cues to the shared sound scene,
 * and the tests read back which clip the newest effect or the music source is playing. Completion
 * callbacks are checked to the frame, since clip lengths are whole frames. The file ends with the
 * haptics calls, which use no sound scene and report either to a rumble handler or to the log.
 */
#include "game/services/SoundInGameManager.h"

#include <gtest/gtest.h>

#include "engine/audio/ClipLibrary.h"
#include "engine/core/Log.h"
#include "game/services/Haptics.h"
#include "game/services/SoundFixture.h"
#include "game/services/SoundMenuManager.h"

namespace rb::game {
namespace {

using test::SoundScene;

// The base class is built first, so the manager already exists when the cues are linked to it.
struct CueScene : SoundScene {
    SoundInGameManager* cues = nullptr;
    CueScene() {
        cues = scene.CreateObject("SoundInGame")->AddComponent<SoundInGameManager>();
        cues->soundManager = manager;
    }
    // The newest effect player is at the back of the list. Call this only after a cue has played,
    // since back() needs a non-empty list.
    AudioSource* LastEffect() { return manager->sfxList.back()->source(); }
};

TEST(SoundInGameManager, EachCuePlaysItsClipOnce) {
    CueScene s;
    using Cue = void (SoundInGameManager::*)();
    // Pairs a clip field with the method that should play it, using member pointers, so one loop
    // covers all the cues. A new cue needs just a new row.
    struct Case {
        const char* what;
        AudioClipRef SoundInGameManager::*clip;
        Cue cue;
    };
    const Case cases[] = {
        {"landing", &SoundInGameManager::ballLanding, &SoundInGameManager::PlayBallLandingSound},
        {"hurt", &SoundInGameManager::ballHurt, &SoundInGameManager::PlayBallDamagedSound},
        {"attack", &SoundInGameManager::ballAttack, &SoundInGameManager::PlayBallAttackSound},
        {"die", &SoundInGameManager::ballDie, &SoundInGameManager::PlayBallDieSound},
        {"explode", &SoundInGameManager::ballExplode, &SoundInGameManager::PlayBallExplode},
        {"coin", &SoundInGameManager::ballCollectCoin, &SoundInGameManager::PlayBallCollectCoin},
        {"star", &SoundInGameManager::ballCollectStar, &SoundInGameManager::PlayBallCollectStar},
        {"heart", &SoundInGameManager::ballCollectHeart, &SoundInGameManager::PlayBallCollectHeart},
        {"magnet", &SoundInGameManager::ballCollectMagnet, &SoundInGameManager::PlayBallCollectMagnet},
        {"try skin", &SoundInGameManager::ballTrySkin, &SoundInGameManager::PlayBallTrySkin},
        {"checkpoint", &SoundInGameManager::ballInCheckPoint, &SoundInGameManager::PlayBallInCheckPoint},
        {"revive", &SoundInGameManager::ballRevive, &SoundInGameManager::PlayBallRevive},
        {"ball win", &SoundInGameManager::ballWin, &SoundInGameManager::PlayBallWinSound},
        {"spring", &SoundInGameManager::spring, &SoundInGameManager::PlaySpringSound},
        {"cage", &SoundInGameManager::cageBreakSound, &SoundInGameManager::PlayCageBreakSound},
        {"rescue", &SoundInGameManager::ballRescueSound, &SoundInGameManager::PlayRescueSound},
        {"wheel tick", &SoundInGameManager::spinSound, &SoundInGameManager::PlaySpinSound},
    };
    for (const Case& c : cases) {
        AudioClipRef clip = AudioClip::Silence(c.what, 0.1);
        // Each row gets a clip of its own, so a cue that reads another row's field cannot pass. No
        // frames run between rows, so earlier effects have not ended, and the newest must still be
        // the last in the list.
        s.cues->*c.clip = clip;
        (s.cues->*c.cue)();
        EXPECT_EQ(s.LastEffect()->playingClip(), clip) << c.what;
        EXPECT_FALSE(s.LastEffect()->loop) << c.what;
    }
}

TEST(SoundInGameManager, WinAndLoseStopTheMusicAndReportTheirEnd) {
    for (bool isWin : {true, false}) {
        CueScene s;
        s.cues->win = s.twentyFrames;
        s.cues->lose = s.tenFrames;
        // Music is started first so that the check below shows the cue stopping it.
        s.manager->PlayBgm(AudioClip::Silence("song", 3.0));
        int completed = 0;
        if (isWin) s.cues->PlayWinSound([&] { completed++; });
        else s.cues->PlayLoseSound([&] { completed++; });
        EXPECT_FALSE(s.music->IsPlaying());
        // The two lengths differ on purpose: a win cue that played the lose clip would complete at
        // frame 10, before the check at frame 19.
        int frames = isWin ? 20 : 10;
        s.engine.RunFrames(frames - 1);
        EXPECT_EQ(completed, 0);
        s.engine.RunFrames(1);
        EXPECT_EQ(completed, 1) << (isWin ? "win" : "lose");
    }
}

TEST(SoundInGameManager, MusicCuesLoopARandomTrackOfTheirList) {
    CueScene s;
    AudioClipRef a = AudioClip::Silence("a", 1.0), b = AudioClip::Silence("b", 1.0), boss = AudioClip::Silence("boss", 1.0);
    s.cues->bgm = {a, b};
    s.cues->bossFight = {boss};
    bool heardA = false, heardB = false;
    // The choice is random, so the test repeats it. With an even pick between two tracks, missing
    // one in all 40 tries has a chance of about 1 in 2 to the power 39.
    for (int i = 0; i < 40; ++i) {
        s.cues->PlayBgmSound();
        heardA |= s.music->source()->playingClip() == a;
        heardB |= s.music->source()->playingClip() == b;
    }
    EXPECT_TRUE(heardA && heardB);
    s.cues->PlayBossFightSound();
    EXPECT_EQ(s.music->source()->playingClip(), boss);
    EXPECT_TRUE(s.music->source()->loop);
}

TEST(SoundInGameManager, EmptyListsAndMissingManagerAreSafe) {
    CueScene s;
    ScopedLogCapture log;
    s.cues->PlayBallJumpSound();
    s.cues->PlayBgmSound();
    EXPECT_TRUE(log.Contains("'jumpClips' is empty"));
    EXPECT_TRUE(log.Contains("'bgm' is empty"));
    // The frame after Destroy lets the removal take effect before the cue is tried without a
    // manager.
    Destroy(s.manager->gameObject());
    s.engine.RunFrames(1);
    int completed = 0;
    s.cues->PlayWinSound([&] { completed++; });  // the level's win must not wait for ever
    // No frame runs after the call, so the callback has to come from inside PlayWinSound itself.
    EXPECT_EQ(completed, 1);
}

TEST(SoundInGameManager, GameContentHasEveryCueClip) {
    ClipLibrary lib;
    lib.LoadDirectory(std::string(RB_CONTENT_DIR) + "/audio");
    CueScene s;
    // AssignClips returns the names it could not find, so an empty list means the content
    // directory has them all.
    EXPECT_EQ(s.cues->AssignClips(lib), std::vector<std::string>{});
    EXPECT_EQ(s.cues->jumpClips.size(), 3u);
    auto* menu = s.scene.CreateObject("SoundMenu")->AddComponent<SoundMenuManager>();
    EXPECT_EQ(menu->AssignClips(lib), std::vector<std::string>{});
    ClipLibrary empty;
    EXPECT_EQ(menu->AssignClips(empty), (std::vector<std::string>{"win", "spinSound", "bgmMenu"}));
}

TEST(SoundMenuManager, CuesPlayAndStopTheMusic) {
    SoundScene s;
    // The menu cues are not handed a manager here, unlike those in CueScene, yet their sounds must
    // reach the one in the scene.
    auto* menu = s.scene.CreateObject("SoundMenu")->AddComponent<SoundMenuManager>();
    menu->spinSound = s.tenFrames;
    menu->win = s.twentyFrames;
    menu->bgm = {AudioClip::Silence("menu", 2.0)};
    menu->PlaySpinSound();
    EXPECT_EQ(s.manager->sfxList.back()->source()->playingClip(), s.tenFrames);
    menu->PlayWinSound();
    EXPECT_EQ(s.manager->sfxList.back()->source()->playingClip(), s.twentyFrames);
    menu->PlayBgmSound();
    EXPECT_TRUE(s.music->IsPlaying());
    menu->StopBgmSound();
    EXPECT_FALSE(s.music->IsPlaying());
    // Stopping the music leaves its object active, so it can be played again without reactivating
    // it.
    EXPECT_TRUE(s.music->gameObject()->activeSelf());
}

TEST(Haptics, RumbleWhenAGamepadTakesItOtherwiseADebugLine) {
    ScopedLogCapture log;
    // The fallback message is logged at debug level, so the minimum level has to let it through.
    Log::SetMinimumLevel(LogLevel::Debug);
    std::vector<HapticKind> played;
    bool padConnected = true;
    // The handler's return value says whether a gamepad took the rumble; false leads to the log
    // line. It captures locals by reference, so it must be removed before the test returns.
    Haptics::SetRumbleHandler([&](HapticKind k) {
        if (padConnected) played.push_back(k);
        return padConnected;
    });
    Haptics::Vibrate();
    Haptics::HeavyImpact();
    Haptics::Selection();
    EXPECT_EQ(played, (std::vector{HapticKind::Vibrate, HapticKind::HeavyImpact, HapticKind::Selection}));
    EXPECT_FALSE(log.Contains("Haptics:"));
    padConnected = false;
    Haptics::HeavyImpact();
    EXPECT_TRUE(log.Contains("Haptics: heavy impact (no gamepad to rumble)"));
    Haptics::SetRumbleHandler(nullptr);
    // Uses another kind than the call before, because the capture still holds the heavy impact
    // line and would match it again. With no handler set, the result is the same as with no
    // gamepad.
    Haptics::Selection();
    EXPECT_TRUE(log.Contains("Haptics: selection (no gamepad to rumble)"));
}

}  // namespace
}  // namespace rb::game
