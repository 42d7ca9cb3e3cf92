/*
 * Checks the pause popup from opening to each way out of it: continue, skip, replay and home.
 * Tests open it through the hub, let the panel animation finish, tap a button and then read the
 * level, the advertisement counters, the logged events and the loads requested. The popup freezes
 * game time while its own animation runs on real time. In a mini-game, a callback takes the pause
 * in place of the level controller.
 */
#include "game/level/PopupPause.h"
#include "game/menu/PopupReceiveSkin.h"

#include "InGamePopupsFixture.h"

namespace ingame {
namespace {

using PopupPauseTest = InGamePopupsTest;

TEST_F(PopupPauseTest, PausesTheLevelButThePanelStillOpensAndContinueResumes) {
    popups.hub->OpenPopupPause();
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_EQ(level->gameState, GameState::Pause);
    GameObject* panel = popups.pause->container.Get();
    EXPECT_EQ(panel->transform().LocalScale().x, 0.0f);
    RunAnimation();
    EXPECT_NEAR(panel->transform().LocalScale().x, 1.0f, 1e-4f) << "the panel opens on real time";
    EXPECT_EQ(popups.pause->state(), BasePopup::State::Open);

    Tap(popups.pause->closeButton);
    // Game time resumes with the tap itself; the closing animation has not run yet at this point.
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(level->gameState, GameState::Playing);
    RunAnimation();
    EXPECT_NEAR(panel->transform().LocalScale().x, 0.0f, 1e-4f);
    EXPECT_FALSE(popups.pause->gameObject()->activeSelf());
    EXPECT_EQ(layer.controller->StackCount(), 0);
}

TEST_F(PopupPauseTest, BannerShowsWhilePausedOnlyWhenTheLevelHidesIt) {
    struct Case {
        bool showBannerInGame;
        int shows, hides;
    };
    for (Case c : {Case{false, 1, 1}, Case{true, 0, 0}}) {
        SCOPED_TRACE(c.showBannerInGame);
        data->showBannerInGame = c.showBannerInGame;
        // The advertisement counters keep growing across rounds, so each round compares against
        // the values at its own start.
        const int shows = ads->bannerShows, hides = ads->bannerHides;
        popups.hub->OpenPopupPause();
        RunAnimation();
        EXPECT_EQ(ads->bannerShows - shows, c.shows);
        EXPECT_EQ(ads->bannerHides - hides, 0);
        Tap(popups.pause->closeButton);
        RunAnimation();
        EXPECT_EQ(ads->bannerHides - hides, c.hides);
    }
}

TEST_F(PopupPauseTest, SkipIsPaidByOneWatchedVideoAndWinsWithThreeStars) {
    // The caged ball has to be free before the win, since the skin offer expected further down
    // depends on it.
    level->SetCageBroken();  // the caged ball was freed before the skip
    popups.hub->OpenPopupPause();
    RunAnimation();
    ASSERT_TRUE(Shown(popups.pause->skipButton));
    Tap(popups.pause->skipButton);
    Tap(popups.pause->skipButton);  // impatient: still one video, one level skipped
    // Each tap is logged as a click, even the second one that starts no video, so clicks and
    // videos shown differ here.
    EXPECT_EQ(Count("count_ad_in_game_click level=lv_8 type=skip_level"), 2);
    EXPECT_EQ(ads->rewardShows, 1) << "a second tap while the video is up starts no second one";

    // Closed early: nothing is paid, and the level stays paused under the popup.
    ads->Answer(false);
    EXPECT_FALSE(level->winStarted());
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_TRUE(popups.pause->IsShowing());

    // The early close has to release the block on repeated taps, or this tap could not start a new
    // video.
    Tap(popups.pause->skipButton);
    ads->Answer(true);
    EXPECT_EQ(Count("count_ad_in_game_finish level=lv_8 type=skip_level"), 1);
    EXPECT_TRUE(level->winStarted());
    EXPECT_EQ(level->totalStars, 3);
    ASSERT_TRUE(data->GetLastLevelData());
    EXPECT_EQ(data->GetLastLevelData()->stars, 3);
    EXPECT_EQ(menuLoads, 0) << "level 8's caged skin is offered first";
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(popups.pause->state(), BasePopup::State::Closing);
    ASSERT_TRUE(popups.receiveSkin->IsShowing());
    // The continue button is held back for this delay; the extra 0.1 s makes sure that the delay
    // is over before the tap.
    Run(PopupReceiveSkin::kContinueDelaySeconds + 0.1f);
    Tap(popups.receiveSkin->continueButton);
    EXPECT_EQ(menuLoads, 1) << "level 8 leads to the menu";
}

TEST_F(PopupPauseTest, MiniGameHasNoSkipAndPausesItsRaceInstead) {
    std::vector<bool> race;
    // Setting this callback is what puts the popup in mini-game mode: it hides skip and receives
    // the pause instead of the level. Setting it back to null returns the popup to level mode.
    popups.pause->miniGamePause = [&](bool paused) { race.push_back(paused); };
    int reloads = 0;
    popups.pause->reloadScene = [&] { ++reloads; };
    popups.hub->OpenPopupPause();
    RunAnimation();
    EXPECT_FALSE(Shown(popups.pause->skipButton));
    EXPECT_EQ(level->gameState, GameState::Playing) << "the level controller is not the one paused";
    Tap(popups.pause->replayButton);
    EXPECT_EQ(reloads, 1);
    EXPECT_TRUE(loadedLevels.empty());
    // The race was told to pause once and is not told to resume, as replay reloads the whole
    // scene.
    EXPECT_EQ(race, std::vector<bool>({true}));

    popups.pause->miniGamePause = nullptr;
    popups.hub->OpenPopupPause();
    EXPECT_TRUE(Shown(popups.pause->skipButton)) << "back in a level, skip shows again";
}

TEST_F(PopupPauseTest, ReplayAndHomeResumeAndLeaveOnceAfterTheInterstitial) {
    // Lowers the threshold to level 1, so the level under test is far enough along for an
    // interstitial.
    data->minLevelShowInterstitial = 1;
    popups.hub->OpenPopupPause();
    RunAnimation();
    Tap(popups.pause->replayButton);
    // The second tap must cause neither another load nor another interstitial.
    Tap(popups.pause->replayButton);
    EXPECT_EQ(loadedLevels, std::vector<int>({kLevel}));
    EXPECT_EQ(ads->interstitialShows, 1);
    EXPECT_EQ(Time::timeScale(), 1.0f);

    popups.hub->OpenPopupPause();  // a fresh opening may leave again
    RunAnimation();
    Tap(popups.pause->homeButton);
    EXPECT_EQ(menuLoads, 1);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(level->gameState, GameState::Playing);
}

TEST_F(PopupPauseTest, TogglesShowAndWriteTheStoredSettings) {
    using platform::PlayerPrefs;
    // In these settings -1 is stored for off and 0 for on, so both keys start as off.
    PlayerPrefs::SetInt("sfx", -1);
    PlayerPrefs::SetInt("vibration", -1);
    popups.hub->OpenPopupPause();
    RunAnimation();
    EXPECT_FALSE(popups.pause->sfxToggle->isOn());
    EXPECT_TRUE(popups.pause->bgmToggle->isOn()) << "a fresh install has music on";
    EXPECT_FALSE(popups.pause->vibrateToggle->isOn());
    // The fallback 99 is neither 0 nor -1, so a missing key cannot pass for a stored setting.
    EXPECT_EQ(PlayerPrefs::GetInt("sfx", 99), -1) << "showing the settings writes nothing";

    struct Case {
        Toggle* toggle;
        const char* key;
    };
    for (Case c : {Case{popups.pause->sfxToggle.Get(), "sfx"}, Case{popups.pause->bgmToggle.Get(), "bgm"},
                   Case{popups.pause->vibrateToggle.Get(), "vibration"}}) {
        SCOPED_TRACE(c.key);
        // Music is already on, so for it the first true changes nothing, yet the key must read 0
        // afterwards. Ending on true leaves sound and vibration on for the two checks after the
        // loop.
        for (bool on : {true, false, true}) {
            c.toggle->SetIsOn(on);
            EXPECT_EQ(PlayerPrefs::GetInt(c.key, 99), on ? 0 : -1);
        }
    }
    EXPECT_TRUE(SoundManager::IsSfx());
    EXPECT_TRUE(PopupPause::IsVibrationOn());
}

}  // namespace
}  // namespace ingame
