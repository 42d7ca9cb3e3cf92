/*
 * Drives the level controller through its start, pickups, deaths and revives, wins, losses, skips,
 * ads, analytics and touch input. Tests act on the controller or ball of a LevelScene, step time,
 * then read the HUD, the saved data and the recorded requests; the case tables build a new scene
 * for each row, so nothing carries over between rows. The first outcome settles a run, and later
 * calls must not change it. On the way out, a skin offer or an interstitial can hold the level
 * back until the test runs its stored callback. The final test uses the popup fixture instead.
 */
#include "game/level/GamePlayController.h"

#include <gtest/gtest.h>

#include "engine/anim/Skeleton.h"
#include "engine/anim/SkeletonData.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Time.h"
#include "game/ball/BallHealth.h"
#include "game/data/SkinData.h"
#include "tests/game/level/GamePlayControllerFixture.h"
#include "game/menu/PopupReceiveSkin.h"
#include "tests/game/level/InGamePopupsFixture.h"

namespace playtest {
namespace {

// Holds the interstitial until the test reports it; counts the banner calls.
struct HeldAdClient final : IAdClient {
    // Kept apart from the client, because the scene owns the client while the test has to read the
    // numbers and answer the pending advert.
    struct Counts {
        int interstitials = 0, bannerShows = 0, bannerHides = 0;
        Result pending;
    };
    explicit HeldAdClient(Counts* c) : counts(c) {}
    Counts* counts;
    void Initialized() override {}
    void OnApplicationPause(bool) override {}
    bool IsRewardVideoLoaded() override { return true; }
    void ShowRewardVideo(Result) override {}
    bool IsInterstitialLoaded() override { return true; }
    void ShowInterstitial(Result cb) override {
        ++counts->interstitials;
        counts->pending = std::move(cb);
    }
    void ShowBannerAd(Result cb) override {
        ++counts->bannerShows;
        // Unlike the interstitial, the banner reports success at once, and its callback may be
        // empty.
        if (cb) cb(true);
    }
    void HideBannerAd() override { ++counts->bannerHides; }
};

// An absent key gives a visible marker, so a failed comparison prints it next to the expected
// value.
std::string Param(const LogLine& line, const std::string& key) {
    for (const auto& [k, v] : line.params)
        if (k == key) return v.Text();
    return "<none>";
}

TEST(GamePlayControllerTest, StartPlaysFromTheStartCheckpointWithAFullHud) {
    LevelScene s({.level = 4, .frontier = 4, .lives = 3});
    EXPECT_EQ(s.controller->level, 4);
    EXPECT_EQ(s.controller->gameState, GameState::Playing);
    // With no checkpoint reached yet, the one from StartLevel is current, so an early death has a
    // place to return to.
    EXPECT_EQ(s.controller->currentCheckPoint.Get(), s.startCheckPoint);
    EXPECT_EQ(s.controller->ball.Get(), s.ball);
    // The link runs both ways: the controller knows the ball and the ball knows its level.
    EXPECT_EQ(s.ball->Level(), s.controller);
    EXPECT_EQ(s.controller->currentHp, s.data->maxHpInGame);
    for (GameObject* g : s.hp) EXPECT_TRUE(g->activeSelf());
    for (GameObject* g : s.stars) EXPECT_FALSE(g->activeSelf());
    EXPECT_EQ(s.lifeText->text, "3");
    // The fixture set this to true for a first level, so the level's start must have cleared it.
    EXPECT_FALSE(GameDataManager::FirstOpen);
}

TEST(GamePlayControllerTest, LevelNumberComesFromTheSceneNameOnlyWhenItParses) {
    struct Case {
        const char* sceneName;
        // Zero stands for a name without a level number. The whole remainder has to be a number:
        // "Level 3b" gives 0, not 3.
        int expected;
    } cases[] = {{"Level 12", 12}, {"Level 1", 1}, {"Level x", 0}, {"Level 3b", 0}, {"Menu", 0}, {"Level ", 0}};
    for (const Case& c : cases) {
        Engine engine({.deterministic = true});
        Scene& scene = engine.scenes().CreateEmptyActiveScene(c.sceneName);
        auto* controller = scene.CreateObject("GamePlay")->AddComponent<GamePlayController>();
        // Read without running a frame: the number is there as soon as the component has been
        // added.
        EXPECT_EQ(controller->level, c.expected) << c.sceneName;
    }
}

TEST(GamePlayControllerTest, MultiplierCountsOnlyTheCoinsAfterIt) {
    LevelScene s;
    std::vector<std::string> labels;
    // Records the floating labels, which must show the value after multiplication, not the coin's
    // face value.
    s.controller->coinValueTemplate = [&](const std::string& label, Vector3) { labels.push_back(label); };
    s.controller->CollectCoin(1, nullptr);
    s.controller->CollectCoin(100, nullptr);
    s.controller->SetXCoin(3);
    s.controller->CollectCoin(1, nullptr);
    s.controller->CollectCoin(100, nullptr);
    // The first two coins keep their plain value; after the multiplier of 3, the same two bring 3
    // and 300, for 404 in all.
    EXPECT_EQ(s.controller->totalCoin, 1 + 100 + 3 + 300);
    EXPECT_EQ(labels, (std::vector<std::string>{"+1", "+100", "+3", "+300"}));
    EXPECT_EQ(s.coinText->text, "404");
    // A bad multiplier from the wheel would take coins away; it is ignored.
    s.controller->SetXCoin(0);
    s.controller->CollectCoin(1, nullptr);
    // 404 plus a coin still tripled makes 407. Had the zero been taken, the total would have
    // stayed at 404.
    EXPECT_EQ(s.controller->totalCoin, 407);
}

TEST(GamePlayControllerTest, TheMultiplierBadgeGrowsAtTheSlotThenFliesIntoTheHud) {
    LevelScene s;
    GameObject* slot = s.scene->CreateObject("XCoinSlot");
    slot->transform().SetPosition({-3, 4, 0});
    // Starts hidden, so its being active later shows that setting the multiplier switched it on.
    slot->SetActive(false);
    s.controller->xCoinTransform = slot;
    GameObject* wheelSlot = s.scene->CreateObject("WheelSlot");
    wheelSlot->transform().SetPosition({2, 1, 0});
    s.controller->SetXCoin(2, "x2", wheelSlot);
    EXPECT_TRUE(slot->activeSelf());
    EXPECT_EQ(s.controller->xCoinValue, 2);
    GameObject* badge = s.scene->Find("xCoin");
    ASSERT_TRUE(badge);
    // The badge already belongs to the HUD slot but starts at the wheel slot's world position, x =
    // 2, so that its flight ends at local zero.
    EXPECT_EQ(badge->parent(), slot);
    EXPECT_NEAR(badge->transform().Position().x, 2.0f, 1e-4f);
    // At 0.75 seconds the growth to 1.2 is finished and the flight has not begun.
    s.Run(0.75);
    EXPECT_NEAR(badge->transform().LocalScale().x, 1.2f, 1e-3f);
    EXPECT_NEAR(badge->transform().Position().x, 2.0f, 1e-4f);  // still waiting at the slot
    // 2.25 seconds in all, enough for the badge to have landed exactly on its slot.
    s.Run(1.5);
    EXPECT_NEAR(badge->transform().LocalPosition().x, 0.0f, 1e-4f);
    EXPECT_NEAR(badge->transform().LocalPosition().y, 0.0f, 1e-4f);
}

TEST(GamePlayControllerTest, TheHudBallWearsTheSkinOfTheRun) {
    LevelScene s;
    auto* view = s.scene->CreateObject("BallUI")->AddComponent<SkeletonAnimation>("ball");
    ASSERT_TRUE(view->valid());
    s.controller->ballUI = view;
    const std::vector<std::string> names = SkinData::Instance()->GetAllSkinName();
    // Two skins are needed, so that one of the calls below is a real change whichever skin was
    // worn at first.
    ASSERT_GE(names.size(), 2u);
    for (const std::string& skin : {names[1], names[0]}) {
        s.controller->SetSkin(skin);
        EXPECT_EQ(s.controller->currentSkin, skin);
        ASSERT_TRUE(view->skeleton()->skin());
        // Looks at the skeleton itself, since currentSkin alone could change while the shown ball
        // stayed the same.
        EXPECT_EQ(view->skeleton()->skin()->name, skin);
    }
}

TEST(GamePlayControllerTest, HitPointsAndTheMagnetTakeEffectWhenTheirIconLands) {
    LevelScene s;
    // The argument is the hit points left, not the damage dealt: with 1 left the second icon goes
    // dark, and one pickup then makes 2.
    s.controller->BallDamaged(1);
    ASSERT_FALSE(s.hp[1]->activeSelf());
    s.controller->CollectHp(nullptr);
    s.controller->CollectMagnet(nullptr);
    EXPECT_EQ(s.controller->currentHp, 2);  // raised at once from what the ball has left
    // After a quarter of a second the icons are still flying, so the count is ahead of the HUD and
    // the magnet is not yet active.
    s.Run(0.25);
    EXPECT_FALSE(s.hp[1]->activeSelf());
    EXPECT_FALSE(s.controller->IsMagnetActive());
    // 0.6 seconds in all: the icons have landed, and only now do the second heart and the magnet
    // switch on.
    s.Run(0.35);
    EXPECT_TRUE(s.hp[1]->activeSelf());
    EXPECT_FALSE(s.hp[2]->activeSelf());
    EXPECT_TRUE(s.controller->IsMagnetActive());
    // Never above the level's maximum.
    for (int i = 0; i < 3; ++i) s.controller->CollectHp(nullptr);
    s.Run(0.6);
    // Three pickups on top of 2 would make 5, so the count must have been capped at the maximum.
    EXPECT_EQ(s.controller->currentHp, s.data->maxHpInGame);
    for (GameObject* g : s.hp) EXPECT_TRUE(g->activeSelf());
}

TEST(GamePlayControllerTest, StarsFillTheHudIconsInOrder) {
    LevelScene s;
    s.controller->CollectStar(nullptr);
    s.controller->CollectStar(nullptr);
    EXPECT_EQ(s.controller->totalStars, 2);
    EXPECT_TRUE(s.stars[0]->activeSelf());
    EXPECT_TRUE(s.stars[1]->activeSelf());
    EXPECT_FALSE(s.stars[2]->activeSelf());
    // More stars than icons still count.
    s.controller->CollectStar(nullptr);
    s.controller->CollectStar(nullptr);
    EXPECT_EQ(s.controller->totalStars, 4);
}

TEST(GamePlayControllerTest, DeathOutcomeByLives) {
    struct Case {
        const char* name;
        int lives;
        bool unlimited;
        bool lostLife;
        // The last life is not taken while the offer is open: it still reads 1, and the answer
        // decides what follows.
        int livesAfter;
        bool offer;
    } cases[] = {
        {"three lives: one is taken", 3, false, true, 2, false},
        {"two lives: one is taken", 2, false, true, 1, false},
        {"last life: the offer opens", 1, false, true, 1, true},
        {"last life, harmless death", 1, false, false, 1, false},
        {"unlimited lives", 1, true, true, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LevelScene s({.lives = c.lives});
        if (c.unlimited) s.data->SetInfinityLife();
        // Far from the checkpoint at x = -5, so ending up within half a unit of it can only come
        // from a revive.
        s.ballObj->transform().SetPosition({20, 0.5f, 0});
        // Pausing comes before the death is reported, the order used for deaths throughout these
        // tests.
        s.controller->PauseWhenBallDie();
        s.controller->BallDie(c.lostLife);
        EXPECT_EQ(s.data->GetCurrentLife(), c.livesAfter);
        EXPECT_EQ(s.reviveOffers, c.offer ? 1 : 0);
        // Leaves time for the return to the checkpoint. With an offer open nothing may move on, so
        // that case must still be paused.
        s.Run(2.0);
        if (c.offer) {
            EXPECT_EQ(s.controller->gameState, GameState::Pause);
            continue;
        }
        EXPECT_EQ(s.controller->gameState, GameState::Playing);
        EXPECT_NEAR(s.ballObj->transform().Position().x, s.startCheckPoint->transform().Position().x, 0.5f);
        // Unlimited lives show a sign in place of a number, although the stored count remains 1.
        EXPECT_EQ(s.lifeText->text, c.unlimited ? "∞" : std::to_string(c.livesAfter));
    }
}

TEST(GamePlayControllerTest, RefusedOfferLosesTheLevelOnceAndWatchedOfferRevives) {
    {
        LevelScene s({.level = 4, .frontier = 4, .lives = 1});
        s.controller->PauseWhenBallDie();
        s.controller->BallDie(true);
        ASSERT_TRUE(s.reviveClose);
        s.reviveClose();
        // Repeated on purpose: one refusal and one menu load must be all that counts.
        s.reviveClose();
        s.reviveWatch();  // too late: the offer is settled
        auto last = s.data->GetLastLevelData();
        ASSERT_TRUE(last);
        EXPECT_EQ(last->result, GameResult::Lose);
        EXPECT_EQ(last->level, 4);
        EXPECT_EQ(s.menuLoads, 1);
        s.Run(2.0);
        // A revive started by the late watch callback would have set the level playing again by
        // now.
        EXPECT_NE(s.controller->gameState, GameState::Playing);
    }
    {
        LevelScene s({.lives = 1});
        s.controller->PauseWhenBallDie();
        s.controller->BallDie(true);
        // Accepting the offer settles it the other way: play goes on, no menu is loaded and no
        // result is recorded.
        s.reviveWatch();
        s.Run(2.0);
        EXPECT_EQ(s.controller->gameState, GameState::Playing);
        EXPECT_EQ(s.menuLoads, 0);
        EXPECT_FALSE(s.data->GetLastLevelData());
    }
}

TEST(GamePlayControllerTest, BallKilledByDamageRevivesAtTheLastCheckpointAndResetsTheHud) {
    LevelScene s({.lives = 3});
    GameObject* later = s.scene->CreateObject("Later");
    later->transform().SetPosition({8, 1, 0});
    auto* cp = later->AddComponent<CheckPoint>();
    // Takes over from the start checkpoint, so the revive below must lead to x = 8 and not to -5.
    s.controller->SetCheckPoint(cp, false);
    s.ballObj->transform().SetPosition({15, 0.5f, 0});
    // 99 is far more than the ball's hit points, so one blow kills it, and the death runs through
    // the ball's own code instead of a direct BallDie call.
    s.ball->Damage(DamageType::Object, 99, nullptr, true);
    s.engine.RunFrames(1);
    for (GameObject* g : s.hp) EXPECT_FALSE(g->activeSelf());
    int frames = 0;
    // The limit of 600 frames, ten seconds, makes a ball that never revives fail the checks below
    // instead of looping forever.
    while (s.ball->IsDie() && frames < 600) {
        s.engine.RunFrames(1);
        ++frames;
    }
    EXPECT_EQ(s.data->GetCurrentLife(), 2);
    EXPECT_EQ(s.reviveOffers, 0);
    EXPECT_FALSE(s.ball->IsDie());
    EXPECT_EQ(s.controller->gameState, GameState::Playing);
    EXPECT_NEAR(s.ballObj->transform().Position().x, 8.0f, 0.5f);
    // All the icons had gone dark at the death, so the revive has to refill the HUD as well as
    // move the ball.
    for (GameObject* g : s.hp) EXPECT_TRUE(g->activeSelf());
}

TEST(GamePlayControllerTest, Level2LeadsToLevel3OnlyOnTheFirstWin) {
    // Shared by both blocks, so the second scene plays the same level with the progress saved by
    // the first.
    auto store = std::make_shared<platform::KeyValueStore>("");
    {
        LevelScene s({.level = 2, .frontier = 2}, store);
        s.controller->CollectCoin(50, nullptr);
        s.controller->CollectStar(nullptr);
        s.controller->Win();
        EXPECT_EQ(s.loadedLevels, std::vector<int>{3});
        EXPECT_EQ(s.menuLoads, 0);
        EXPECT_EQ(s.data->GetCurrentLevel(), 3);
        // Going straight to the next level bypasses the menu, so coins, stars and progress must
        // already be credited here.
        EXPECT_EQ(s.data->GetCurrentCoin(), 50);
        EXPECT_EQ(s.data->GetLevelStar(2), 1);
        EXPECT_FALSE(s.data->GetLastLevelData());  // consumed here, not by the menu
    }
    {
        LevelScene s({.level = 2, .frontier = 2}, store);
        // The start value of 2 is overridden by the saved 3, which makes this run a replay.
        ASSERT_EQ(s.data->GetCurrentLevel(), 3);
        s.controller->CollectCoin(20, nullptr);
        s.controller->Win();
        EXPECT_TRUE(s.loadedLevels.empty());
        EXPECT_EQ(s.menuLoads, 1);
        EXPECT_EQ(s.data->GetCurrentLevel(), 3);
        auto last = s.data->GetLastLevelData();
        ASSERT_TRUE(last);  // left for the menu to grant
        EXPECT_EQ(last->coins, 20);
        // Still 50: the 20 coins of the replay stay in the last level's data and are not yet added
        // to the balance.
        EXPECT_EQ(s.data->GetCurrentCoin(), 50);
    }
}

TEST(GamePlayControllerTest, WinDestinationByLevelAndFrontier) {
    struct Case {
        int level;
        int frontier;
        bool toNextLevel;
    } cases[] = {{1, 1, true}, {2, 2, true}, {3, 3, false}, {1, 4, false}, {7, 7, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + " frontier " + std::to_string(c.frontier));
        LevelScene s({.level = c.level, .frontier = c.frontier, .withBall = false});
        s.controller->Win();
        EXPECT_EQ(s.loadedLevels.size(), c.toNextLevel ? 1u : 0u);
        EXPECT_EQ(s.menuLoads, c.toNextLevel ? 0 : 1);
        if (c.toNextLevel) {
            EXPECT_EQ(s.loadedLevels[0], c.level + 1);
        }
    }
}

TEST(GamePlayControllerTest, WinIsRecordedOnceAndALossAfterItIsIgnored) {
    LevelScene s({.level = 5, .frontier = 5});
    s.controller->CollectCoin(10, nullptr);
    s.controller->Win();
    // Picked up after the win, so it must not reach the record, which stays at 10 and not 20.
    s.controller->CollectCoin(10, nullptr);
    s.controller->Win();
    s.controller->Lose();
    EXPECT_EQ(s.menuLoads, 1);
    auto last = s.data->GetLastLevelData();
    ASSERT_TRUE(last);
    EXPECT_EQ(last->result, GameResult::Win);
    EXPECT_EQ(last->coins, 10);
}

TEST(GamePlayControllerTest, SkipFromPauseOnAnEarlyLevelDoesNotCarryTheFreezeOn) {
    LevelScene s({.level = 1, .frontier = 1});
    s.controller->Pause();
    ASSERT_EQ(Time::timeScale(), 0.0f);
    // Won without a Resume. The time scale is static, so a 0 left here would freeze the level
    // loaded next.
    s.controller->Win();
    EXPECT_EQ(s.loadedLevels, std::vector<int>{2});
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST(GamePlayControllerTest, CagedSkinIsOfferedOnTheFirstWinOfABrokenCageOnlyBeforeGoingOn) {
    // Declared ahead of the scenes below, which hold a pointer to it.
    SkinData skins;
    // The pirate skin is tied to level 4, the level being won, so it is the one to offer.
    skins.skinList = {{"classic", UnlockType::None, 0}, {"pirate", UnlockType::Level, 4}};
    auto store = std::make_shared<platform::KeyValueStore>("");
    struct Case {
        // Level 4 is played in every row: frontier 4 makes it a first win, frontier 5 a replay,
        // which offers nothing even with the cage broken.
        int frontier;
        bool cageBroken;
    } cases[] = {{4, true}, {5, true}, {4, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("frontier " + std::to_string(c.frontier) + (c.cageBroken ? ", cage broken" : ", cage whole"));
        LevelScene s({.level = 4, .frontier = c.frontier});
        s.data->skinData = &skins;
        std::vector<std::string> offered;
        std::function<void()> closing;
        s.controller->openPopupReceiveSkin = [&](const std::string& skin, std::function<void()> onClosing) {
            offered.push_back(skin);
            closing = std::move(onClosing);
        };
        // Has to come before Win, which decides about the offer.
        if (c.cageBroken) s.controller->SetCageBroken();
        s.controller->Win();
        if (c.frontier == 4 && c.cageBroken) {
            EXPECT_EQ(offered, std::vector<std::string>{"pirate"});
            EXPECT_EQ(s.menuLoads, 0);  // waits for the popup
            closing();
            // The second call must do nothing, or the menu would be loaded twice; the count below
            // has to be 1 in every case.
            closing();
        } else {
            EXPECT_TRUE(offered.empty());
        }
        EXPECT_EQ(s.menuLoads, 1);
    }
}

TEST(GamePlayControllerTest, AnalyticsLinesOfAFrontierWinAndALoss) {
    {
        LevelScene s({.level = 3, .frontier = 3});
        // The frame run by the fixture's constructor has already logged the start. It is cleared
        // below, so the later lists hold just the end of the run.
        ASSERT_EQ(s.EventNames(), std::vector<std::string>{"level_start"});
        EXPECT_EQ(Param(s.events[0], "level"), "lv_3");
        s.events.clear();
        s.controller->Win();
        EXPECT_EQ(s.EventNames(), (std::vector<std::string>{"level_complete", "level_3_finish"}));
        ASSERT_FALSE(s.events.empty());
        EXPECT_EQ(Param(s.events[0], "level"), "lv_3");
        EXPECT_EQ(Param(s.events[0], "count"), "1");
        // The property names the level just won, 3, and not the one it unlocks.
        EXPECT_EQ(s.userProperties, (std::vector<std::pair<std::string, std::string>>{{"currentLevel", "lv_3"}}));
    }
    {
        // A replay of level 3 is no frontier win: no finish event, no user property.
        LevelScene s({.level = 3, .frontier = 6});
        s.events.clear();
        s.controller->Win();
        EXPECT_EQ(s.EventNames(), std::vector<std::string>{"level_complete"});
        EXPECT_TRUE(s.userProperties.empty());
    }
    {
        LevelScene s({.level = 6, .frontier = 6, .lives = 1});
        s.events.clear();
        s.controller->PauseWhenBallDie();
        s.controller->BallDie(true);
        // With one life the fail event comes from refusing the offer; the death itself does not
        // end the run.
        s.reviveClose();
        ASSERT_EQ(s.EventNames(), std::vector<std::string>{"level_fail"});
        EXPECT_EQ(Param(s.events[0], "level"), "lv_6");
    }
}

// The uncovering after a scene change ends while the level already plays: no second start.
TEST(GamePlayControllerTest, LevelStartIsLoggedOncePerLevelWithOrWithoutTheScreenTransition) {
    struct Case {
        bool afterSceneChange;
        // One in both rows: neither the transition at the start nor the later uncovering may add
        // another.
        int starts;
    } cases[] = {{false, 1}, {true, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.afterSceneChange ? "after a scene change" : "first level since start");
        LevelScene s({.afterSceneChange = c.afterSceneChange});
        EXPECT_EQ(s.controller->gameState, GameState::Playing);  // playable from the first frame
        if (s.transition) {
            EXPECT_TRUE(s.transition->isRunning()) << "the screen is uncovered";
        }
        s.Run(3.0);
        // Three seconds are enough for the transition to finish, so the next one starts from rest.
        EXPECT_FALSE(s.transition && s.transition->isRunning());
        if (s.transition) {
            s.transition->StartEnter();  // a later uncovering in the same level
            s.Run(3.0);
        }
        int starts = 0;
        for (const std::string& name : s.EventNames()) starts += name == "level_start" ? 1 : 0;
        EXPECT_EQ(starts, c.starts);
        EXPECT_FALSE(GameDataManager::FirstOpen);
    }
}

TEST(GamePlayControllerTest, BannerFollowsTheTuningAndTheLevelGoesOnOnlyAfterTheInterstitial) {
    for (bool banner : {true, false}) {
        SCOPED_TRACE(banner ? "banner in game" : "no banner in game");
        // Declared before the scene and so destroyed after it, because the client writes here for
        // as long as the scene lives.
        HeldAdClient::Counts counts;
        LevelScene s({.level = 5, .frontier = 5, .showBanner = banner,
                      .adClient = [&counts] { return std::make_unique<HeldAdClient>(&counts); }});
        // The level's start makes exactly one of the two calls: it shows the banner or hides it,
        // never both.
        EXPECT_EQ(counts.bannerShows, banner ? 1 : 0);
        EXPECT_EQ(counts.bannerHides, banner ? 0 : 1);
        s.controller->Win();
        ASSERT_EQ(counts.interstitials, 1);
        EXPECT_EQ(s.menuLoads, 0);
        // Reports the advert as finished. The menu load arrives within this call, without another
        // frame.
        counts.pending(true);
        EXPECT_EQ(s.menuLoads, 1);
    }
}

TEST(GamePlayControllerTest, TouchReachesTheBallOnlyWhilePlayingOrDead) {
    struct Case {
        const char* name;
        GameState state;
        bool dead;
        bool press;
        MoveDirection expected;
    } cases[] = {
        {"press while playing", GameState::Playing, false, true, MoveDirection::Right},
        {"press while paused", GameState::Pause, false, true, MoveDirection::None},
        {"press at the goal", GameState::End, false, true, MoveDirection::None},
        {"press while dead", GameState::Pause, true, true, MoveDirection::Right},
        {"release while dead", GameState::Pause, true, false, MoveDirection::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LevelScene s;
        if (c.dead) {
            s.ball->MoveRight(c.press);  // the opposite of what the touch will ask
            // Killed through real damage, so the ball itself counts as dead, which the touch rule
            // depends on besides the game state.
            s.ball->Damage(DamageType::Object, 99, nullptr, true);
            s.engine.RunFrames(1);
            ASSERT_TRUE(s.ball->IsDie());
        }
        // Written last, so that whatever the death did to the state does not replace the one under
        // test.
        s.controller->gameState = c.state;
        // The argument means release: false presses and true lets go, hence the negation. A press
        // while playing passes false and expects Right.
        s.controller->TouchMoveRight(!c.press);
        EXPECT_EQ(s.ball->touchDirection(), c.expected);
    }
}

// The skip pays with a rewarded video, resumes time and wins; the interstitial that follows must
// not find the level playing under it.
TEST(GamePlayControllerTest, ASkippedLevelDoesNotPlayOnUnderTheInterstitial) {
    HeldAdClient::Counts counts;
    LevelScene s({.level = 5, .frontier = 5, .adClient = [&counts] { return std::make_unique<HeldAdClient>(&counts); }});
    s.engine.RunFrames(30);  // settle on the floor
    s.controller->Pause();
    s.controller->Resume();  // as the skip does once its video is watched
    // Set directly to three, with no star collected in the run; the stored result must carry the
    // same number.
    s.controller->totalStars = 3;
    s.controller->Win();
    ASSERT_EQ(counts.interstitials, 1);
    EXPECT_NE(s.controller->gameState, GameState::Playing);
    // Taken after the win, so movement before it does not count.
    const float x0 = s.ballObj->transform().Position().x;
    // False means a press, so both calls ask the ball to move while the advert is up; neither may
    // get through.
    s.controller->TouchMoveRight(false);
    s.controller->TouchJump(false);
    s.Run(1.0);
    EXPECT_EQ(s.ball->touchDirection(), MoveDirection::None);
    EXPECT_NEAR(s.ballObj->transform().Position().x, x0, 0.05f) << "the ball rolled on under the ad";
    // Only the advert's end lets the level go on to the menu.
    counts.pending(true);
    EXPECT_EQ(s.menuLoads, 1);
    EXPECT_EQ(s.data->GetLastLevelData()->stars, 3);
}

// One call of the celebration, captured at the moment it was made.
struct WinShown {
    int stars, coins;
    bool winRecorded;  // whether Win had already run when the celebration began
};

// The celebration comes once per win with the run's tallies: at the start of the ball's exit
// (so it is on screen during the win sound), or at Win when the level is won without the exit.
TEST(GamePlayControllerTest, TheWinIsCelebratedOnceWithTheTalliesOfTheRun) {
    struct Case {
        const char* name;
        bool throughTheGate;
        bool winTwice;
    } cases[] = {
        {"the ball rolls out through the gate", true, false},
        {"won directly", false, false},
        {"asked to win twice", false, true},
        {"the exit, then a second Win", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LevelScene s({.level = 5, .frontier = 5});
        std::vector<WinShown> shown;
        s.controller->showWin = [&](int stars, int coins) {
            // winStarted is read inside the callback, because afterwards it would be true for both
            // routes.
            shown.push_back({stars, coins, s.controller->winStarted()});
        };
        // Set before the coins, so the 3 collected next count as 6 in the tally.
        s.controller->SetXCoin(2);
        s.controller->CollectCoin(3, nullptr);
        s.controller->CollectStar(nullptr);
        s.controller->CollectStar(nullptr);
        if (c.throughTheGate)
            s.ball->Win(nullptr);  // no sound in this scene: Win follows at once
        else
            s.controller->Win();
        // A further request must neither celebrate again nor load the menu a second time.
        if (c.winTwice) s.controller->Win();
        s.Run(0.5);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].stars, 2);
        EXPECT_EQ(shown[0].coins, 6);
        // Through the gate the celebration begins before the controller's Win has run, giving
        // false; won directly, it comes from Win itself, giving true.
        EXPECT_EQ(shown[0].winRecorded, !c.throughTheGate);
        EXPECT_EQ(s.menuLoads, 1) << "the celebration leaves the way on as it was";
    }
}

TEST(GamePlayControllerTest, ALostLevelIsNeverCelebrated) {
    LevelScene s({.level = 4, .frontier = 4, .lives = 1});
    int shown = 0;
    s.controller->showWin = [&shown](int, int) { ++shown; };
    s.controller->CollectCoin(5, nullptr);
    s.controller->PauseWhenBallDie();
    s.controller->BallDie(true);
    ASSERT_TRUE(s.reviveClose);
    // Refusing the offer settles the run as lost.
    s.reviveClose();
    s.controller->Win();  // too late: the level is lost
    // Once the loss is settled, neither the late Win nor the End state set directly may start the
    // celebration.
    s.controller->SetGameState(GameState::End);
    s.Run(0.5);
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(s.data->GetLastLevelData()->result, GameResult::Lose);
}

}  // namespace
}  // namespace playtest

namespace ingame {
namespace {

using WinCelebrationTest = InGamePopupsTest;

// The pause popup's skip wins with three stars and the coins so far; the celebration shows
// them before the caged skin's offer, which still opens.
TEST_F(WinCelebrationTest, ASkipFromThePausePopupIsCelebratedWithThreeStars) {
    std::vector<std::pair<int, int>> shown;
    level->showWin = [&shown](int stars, int coins) { shown.emplace_back(stars, coins); };
    level->CollectCoin(7, nullptr);
    level->SetCageBroken();  // the caged ball was freed before the skip
    popups.hub->OpenPopupPause();
    // Lets the pause popup finish opening before its skip button is tapped.
    RunAnimation();
    Tap(popups.pause->skipButton);
    EXPECT_TRUE(shown.empty()) << "not before the video is watched";
    // Reports the rewarded video as watched, which is what sets off the win.
    ads->Answer(true);
    RunAnimation();
    // Three stars although none was collected, along with the 7 coins actually picked up, and just
    // one celebration.
    EXPECT_EQ(shown, (std::vector<std::pair<int, int>>{{3, 7}}));
    EXPECT_TRUE(popups.receiveSkin->IsShowing());
    // The menu waits until the skin offer, still open here, has been closed.
    EXPECT_EQ(menuLoads, 0);
}

}  // namespace
}  // namespace ingame
