/*
 * Drives the menu scene from outside: a test puts progress and a level result into the data
 * manager, opens the menu, taps its buttons and then compares what is shown with what is saved.
 * The manager and the advertisement facade are built once in SetUp and outlive scene loads, while
 * every opening gets a new menu. Opening matters for order, because the menu takes in the stored
 * result and its settings at that point, so a test must prepare the save first. Rewarded videos
 * stay pending until the test ends them, and time passes only through frames and the test clock.
 */
#include "game/menu/MenuController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/data/DailyGiftData.h"
#include "game/data/SkinData.h"
#include "game/level/ParticleGold.h"
#include "game/menu/BallMenuController.h"
#include "game/menu/PopupMenuController.h"
#include "game/menu/PopupSpecialOffer.h"
#include "game/menu/PopupRate.h"
#include "game/menu/PopupReceiveSkin.h"
#include "game/menu/PopupSelectLevel.h"
#include "game/scenes/MenuScene.h"
#include "game/services/AdManager.h"
#include "game/services/PopupController.h"
#include "tests/game/data/GameDataFixture.h"

namespace rb::game::test {
namespace {

// An advertising client whose rewarded videos end as the test says.
struct ScriptedAds final : IAdClient {
    // Answers IsRewardVideoLoaded. A test sets it to false to play the case where no video is
    // available.
    bool loaded = true;
    int bannerShows = 0, bannerHides = 0;
    // The callback of the rewarded video on screen, empty when none is showing. Tests also read it
    // to check that nothing is left waiting.
    Result pending;
    void Initialized() override {}
    void OnApplicationPause(bool) override {}
    bool IsRewardVideoLoaded() override { return loaded; }
    // The callback is kept, not called, so a test can look at the state between the tap and the
    // end of the video.
    void ShowRewardVideo(Result done) override { pending = std::move(done); }
    bool IsInterstitialLoaded() override { return false; }
    void ShowInterstitial(Result done) override { done(false); }
    void ShowBannerAd(Result done) override {
        bannerShows++;
        if (done) done(true);
    }
    void HideBannerAd() override { bannerHides++; }
    // Ends the video on screen: watched to its end or closed early.
    void Finish(bool watched) {
        // A failed ASSERT leaves only this function. The calling test goes on, so its later
        // expectations may fail as a consequence.
        ASSERT_TRUE(pending) << "no rewarded video is showing";
        // The slot is emptied before the callback runs, so a callback that starts another video
        // can store its own without it being wiped afterwards. The explicit nullptr is needed
        // because a moved-from callback is not guaranteed to be empty.
        auto done = std::move(pending);
        pending = nullptr;
        done(watched);
    }
};

// The menu scene over an in-memory save; the data manager and the ad facade are kept across
// loads as in the game, and level loads are recorded instead of built.
class MenuControllerTest : public GameDataFixture {
protected:
    // The base SetUp has to come first, since it provides the engine and the manager used here.
    // The facade is created only after the client factory is in place, because it asks that
    // factory for its client.
    void SetUp() override {
        GameDataFixture::SetUp();
        manager->LoadUserData();
        manager->maxLevel = 40;
        // Tests load the menu scene, some of them several times, and the save must carry over from
        // one menu to the next, so the manager's object is kept out of scene unloading.
        DontDestroyOnLoad(manager->gameObject());
        AdManager::clientFactory = [this] {
            auto c = std::make_unique<ScriptedAds>();
            // The facade receives ownership through the unique_ptr. The fixture keeps a plain
            // pointer, which is valid only as long as the facade holds the client.
            ads = c.get();
            return c;
        };
        auto* facade = engine.scenes().activeScene()->CreateObject("Ads")->AddComponent<AdManager>();
        facade->logEvent = [](const std::string&, const AdManager::EventParams&) {};
        facade->showToast = [](const std::string&) {};
        facade->showNoInternet = [] {};
        DontDestroyOnLoad(facade->gameObject());
        engine.scenes().Register("Menu", [](Scene& s) { BuildMenuScene(s); });
        // Handles names that were not registered. A name such as "Level 4" gets a builder that
        // only notes the name, and it does so when the builder runs, not when it is looked up.
        // Other names get an empty builder.
        engine.scenes().SetFallback([this](const std::string& name) -> SceneBuilder {
            if (!name.starts_with("Level ")) return {};
            return [this, name](Scene&) { loads.push_back(name); };
        });
        // Without this frame ads would still be null for a test that reads it before opening the
        // menu, as the special offer test does with bannerHides.
        engine.RunFrames(1);  // the facade makes its client
    }
    // The factory is static and its lambda captures this fixture, so it must be cleared before the
    // fixture is destroyed, or a later facade would call into a dead object.
    void TearDown() override {
        AdManager::clientFactory = nullptr;
        GameDataFixture::TearDown();
    }

    // Loads the menu and lets it start.
    MenuController& Open() {
        // These checks are EXPECT because ASSERT needs a function returning void. The returned
        // menu belongs to the scene just loaded, so a test that opens the menu again should use
        // the new reference.
        EXPECT_TRUE(engine.scenes().LoadScene("Menu"));
        engine.RunFrames(2);
        MenuController* m = MenuController::Instance();
        EXPECT_NE(m, nullptr);
        return *m;
    }
    // Converts seconds to frames at 60 per second. Adding 0.5 before the cast rounds to the
    // nearest frame, so 1.1 s gives 66 frames even if the product lands slightly below 66.
    void Run(double seconds) { engine.RunFrames(static_cast<int>(seconds * 60.0 + 0.5)); }
    // Climbs by winning the current level again and again with 0 coins and 0 stars, so the totals
    // stay untouched. UpdateLastLevel consumes each win and moves the level on. The helper can
    // only raise the level: asking for one already reached does nothing.
    void ReachLevel(int32_t level) {
        while (manager->GetCurrentLevel() < level) {
            manager->GameResult(GameResult::Win, manager->GetCurrentLevel(), 0, 0);
            manager->UpdateLastLevel();
        }
    }
    // A claim today makes the daily gap 0, so the daily rule stays quiet.
    void ClaimDailyToday() { manager->ClaimDailyReward(DailyGiftItem{}, false); }

    // Tests the whole parent chain, so a button that is active itself but sits in a hidden panel
    // counts as hidden. An empty reference counts as hidden too.
    static bool Shown(const WeakRef<Button>& b) { return b && b->gameObject()->activeInHierarchy(); }
    static bool Shown(const WeakRef<GameObject>& g) { return g && g->activeInHierarchy(); }
    // Taps a button as a player would: only a visible one can be tapped.
    static void Tap(const WeakRef<Button>& b) {
        ASSERT_TRUE(Shown(b)) << "the button is hidden";
        ASSERT_TRUE(b->Press());
    }
    // std::stoi throws when the text does not start with a number, so this suits the counters only
    // while they show digits.
    static int Number(const WeakRef<Text>& t) { return std::stoi(t->text); }
    // Browses to a skin offered for a try; its name, or empty when there is none.
    static std::string ShowSkinWithTry(MenuController& menu) {
        // Returns as soon as a skin shows the try button and leaves the menu on that skin, so the
        // caller can tap the button straight away.
        for (const std::string& s : menu.allSkinNames()) {
            menu.UpdateSkin(s);
            if (Shown(menu.trySkinButton)) return s;
        }
        return {};
    }

    ScriptedAds* ads = nullptr;
    std::vector<std::string> loads;
};

std::vector<std::string> AllSkins() { return SkinData::Instance()->GetAllSkinName(); }

// ---------------------------------------------------------------- skins

TEST_F(MenuControllerTest, BrowsingWrapsAroundBothWays) {
    MenuController& menu = Open();
    const std::vector<std::string> skins = AllSkins();
    ASSERT_GE(skins.size(), 3u);
    // The rows below also use the fixed indices 1 and 2, which is why at least three skins are
    // required. With exactly three, index 2 is the last one and the rows still hold.
    const int32_t last = static_cast<int32_t>(skins.size()) - 1;
    struct Case {
        const char* what;
        int32_t from;
        bool next;
        int32_t to;
    } cases[] = {
        {"previous from the first", 0, false, last},
        {"next from the last", last, true, 0},
        {"next in the middle", 1, true, 2},
        {"previous in the middle", 2, false, 1},
    };
    for (const Case& c : cases) {
        // Each row sets its own starting skin, so the result does not depend on where the previous
        // row ended.
        menu.UpdateSkin(skins[static_cast<size_t>(c.from)]);
        Tap(c.next ? menu.nextSkinButton : menu.prevSkinButton);
        EXPECT_EQ(menu.currentSkinIndex(), c.to) << c.what;
        EXPECT_EQ(menu.ball->ball->skeleton()->SkinName(), skins[static_cast<size_t>(c.to)]) << c.what;
    }
    EXPECT_EQ(manager->GetCurrentSkin(), "classic") << "browsing never changes the worn skin";
}

TEST_F(MenuControllerTest, EverySkinUnlockedShowsTheCurrentSkinWithNoGetOrTry) {
    // Unlocking and wearing happen before the menu opens, because the menu picks the skin it
    // starts on at that point.
    for (const std::string& skin : AllSkins()) manager->UnlockSkin(skin);
    manager->SetSkin("ocean");
    MenuController& menu = Open();
    EXPECT_EQ(menu.allSkinNames()[static_cast<size_t>(menu.currentSkinIndex())], "ocean");
    EXPECT_FALSE(Shown(menu.buySkinButton));
    EXPECT_FALSE(Shown(menu.trySkinButton));
}

TEST_F(MenuControllerTest, TheStartSkinIsALockedOneAndItsButtonFitsHowItIsWon) {
    // Skins fall into three groups here: the owned "classic", those that can be bought directly,
    // which show the get button, and the rest, which show the try button. The loop below finds one
    // of the last group, and any of them would do.
    const std::vector<std::string> rescue = SkinData::Instance()->GetSkinNameCanBuyDirectly();
    ASSERT_FALSE(rescue.empty());
    std::string other;
    for (const std::string& s : AllSkins())
        if (s != "classic" && std::find(rescue.begin(), rescue.end(), s) == rescue.end()) other = s;
    ASSERT_FALSE(other.empty());
    MenuController& menu = Open();
    EXPECT_NE(menu.allSkinNames()[static_cast<size_t>(menu.currentSkinIndex())], "classic") << "the owned skin is not offered";
    struct Case {
        std::string skin;
        bool get, tryIt;
    } cases[] = {{"classic", false, false}, {rescue.front(), true, false}, {other, false, true}};
    for (const Case& c : cases) {
        menu.UpdateSkin(c.skin);
        EXPECT_EQ(Shown(menu.buySkinButton), c.get) << c.skin;
        EXPECT_EQ(Shown(menu.trySkinButton), c.tryIt) << c.skin;
    }
}

TEST_F(MenuControllerTest, AWatchedGetOpensTheReceivePopupThatGrantsTheSkin) {
    const std::string skin = SkinData::Instance()->GetSkinNameCanBuyDirectly().front();
    MenuController& menu = Open();
    menu.UpdateSkin(skin);
    Tap(menu.buySkinButton);
    // The tap alone must not change the save. The skin is unlocked once the finished video opens
    // the popup, before Continue is called.
    EXPECT_FALSE(manager->IsSkinUnlock(skin)) << "nothing before the video ends";
    ads->Finish(true);
    PopupReceiveSkin* popup = menu.popups->popupReceiveSkin.Get();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->IsShowing());
    EXPECT_EQ(popup->currentSkin(), skin);
    EXPECT_TRUE(manager->IsSkinUnlock(skin));
    popup->Continue();
    EXPECT_FALSE(Shown(menu.buySkinButton)) << "closing refreshes the buttons for the owned skin";
}

TEST_F(MenuControllerTest, AWatchedTryLendsTheSkinAndStartsTheCurrentLevelBehindTheTransition) {
    // The level reached here is the one the try button must start, hence the expected load "Level
    // 4".
    ReachLevel(4);
    MenuController& menu = Open();
    const std::string lent = ShowSkinWithTry(menu);
    ASSERT_FALSE(lent.empty());
    Tap(menu.trySkinButton);
    ads->Finish(true);
    // A lent skin is worn without being owned: it is the current skin, yet it stays locked.
    EXPECT_EQ(manager->GetCurrentSkin(), lent);
    EXPECT_FALSE(manager->IsSkinUnlock(lent));
    EXPECT_TRUE(loads.empty()) << "the level waits for the screen to close";
    // Steps one frame at a time and stops at the first load. The limit of 300 frames, 5 seconds,
    // makes a missing load fail the check below instead of hanging the test.
    for (int i = 0; i < 300 && loads.empty(); ++i) engine.RunFrames(1);
    EXPECT_EQ(loads, (std::vector<std::string>{"Level 4"}));
}

// ---------------------------------------------------------------- counters

TEST_F(MenuControllerTest, NoCoinsStartNoTweenAndSpendingCountsDownWithoutABurst) {
    // Calling the manager directly changes only the saved total, and the menu opened next shows it
    // at once. The same call on the menu changes the total and also runs the counter.
    manager->UpdateCoin(300);
    MenuController& menu = Open();
    GameObject* from = menu.adCoinButton->gameObject();
    menu.UpdateCoin(0, from);
    EXPECT_FALSE(menu.IsCounting());
    EXPECT_EQ(menu.coinText->text, "300");

    // The saved total drops to 100 immediately while the text runs down from 300. After 0.5 s it
    // must lie strictly between the two, and after 1.1 s in all it must have arrived.
    menu.UpdateCoin(-200, from);
    EXPECT_EQ(manager->GetCurrentCoin(), 100);
    Run(0.5);
    const int midway = Number(menu.coinText);
    EXPECT_LT(midway, 300);
    EXPECT_GT(midway, 100);
    Run(0.6);
    EXPECT_EQ(menu.coinText->text, "100");
    EXPECT_FALSE(menu.particleGold->gameObject()->activeSelf()) << "no burst for spent coins";
}

TEST_F(MenuControllerTest, ASecondCoinUpdateEndsTheFirstAndCountsOnFromTheStoredTotal) {
    manager->UpdateCoin(100);
    MenuController& menu = Open();
    menu.UpdateCoin(50, menu.adCoinButton->gameObject());
    Run(0.2);
    EXPECT_TRUE(menu.particleGold->gameObject()->activeSelf());
    // The first count goes from 100 to 150 and is still running after 0.2 s. The second update
    // must snap the text to 150 and count on to 180, so the text neither jumps back nor loses the
    // first 50.
    menu.UpdateCoin(30, nullptr);
    EXPECT_EQ(menu.coinText->text, "150") << "the first tween jumped to its end";
    Run(0.5);
    const int midway = Number(menu.coinText);
    EXPECT_GE(midway, 150);
    EXPECT_LT(midway, 180);
    Run(0.6);
    EXPECT_EQ(menu.coinText->text, "180");
    EXPECT_EQ(manager->GetCurrentCoin(), 180);
}

TEST_F(MenuControllerTest, LivesStarsAndSpentStarsCountToTheStoredValues) {
    manager->SetInfinityLife();
    MenuController& menu = Open();
    EXPECT_EQ(menu.lifeText->text, MenuController::kInfinityLifeText);
    const int32_t lives = manager->GetCurrentLife();
    menu.UpdateLife(0, nullptr);
    EXPECT_FALSE(menu.IsCounting()) << "no lives, no tween";
    menu.UpdateLife(2, menu.adLifeButton->gameObject());
    // Records 3 stars for level 3. The later call with 1 star is below that best and adds nothing,
    // so spending 2 leaves 3 - 2 = 1.
    menu.UpdateStar(3, 3, nullptr);
    Run(1.1);
    EXPECT_EQ(menu.lifeText->text, std::to_string(lives + 2)) << "the life tween writes numbers";
    EXPECT_EQ(menu.starText->text, "3");
    menu.UpdateStar(3, 1, nullptr);  // fewer than the best changes nothing
    menu.UseStars(2);
    Run(1.1);
    EXPECT_EQ(menu.starText->text, "1");
    EXPECT_EQ(manager->GetCurrentStars(), 1);
}

// ---------------------------------------------------------------- level result

struct Visible {
    // The case tables fill these by position, so changing the order silently changes what every
    // row expects.
    bool win, lose, play, next, twice, skip, cont;
};

void ExpectVisible(const MenuController& m, Visible v, const std::string& when) {
    // Buttons are components and need the step to their object, while banners are held as objects,
    // hence two helpers.
    auto shown = [](const auto& ref) { return ref && ref->gameObject()->activeInHierarchy(); };
    auto shownObject = [](const WeakRef<GameObject>& ref) { return ref && ref->activeInHierarchy(); };
    EXPECT_EQ(shownObject(m.levelWinBanner), v.win) << when << ": win banner";
    EXPECT_EQ(shownObject(m.levelLoseBanner), v.lose) << when << ": lose banner";
    EXPECT_EQ(shown(m.playButton), v.play) << when << ": play";
    EXPECT_EQ(shown(m.nextButton), v.next) << when << ": next";
    EXPECT_EQ(shown(m.doubleValueButton), v.twice) << when << ": double";
    EXPECT_EQ(shown(m.skipLevelButton), v.skip) << when << ": skip";
    EXPECT_EQ(shown(m.continueButton), v.cont) << when << ": continue";
}

TEST_F(MenuControllerTest, TheResultOfTheLastLevelDecidesTheBannersAndTheNextStep) {
    struct Case {
        const char* what;
        // Without a value no result is stored at all, which is a different case from a stored
        // GameResult::None. The menu must look the same for both.
        std::optional<GameResult> result;
        // Both the level the player has reached and the level the result belongs to.
        int32_t frontier;
        Visible atOnce, afterTwoSeconds;
    } cases[] = {
        {"no record", std::nullopt, 3, {false, false, true, false, false, false, false},
         {false, false, true, false, false, false, false}},
        {"result None", GameResult::None, 3, {false, false, true, false, false, false, false},
         {false, false, true, false, false, false, false}},
        {"lose", GameResult::Lose, 3, {false, true, false, false, false, true, false},
         {false, true, false, false, false, true, true}},
        {"win below showContinueAfterLevel", GameResult::Win, 8, {true, false, false, true, false, false, false},
         {true, false, false, true, false, false, false}},
        // Level 9 won: the frontier becomes 10, which is no longer below the threshold.
        {"win that reaches showContinueAfterLevel", GameResult::Win, 9, {true, false, false, false, true, false, false},
         {true, false, false, false, true, false, true}},
    };
    // All rows share one save, and ReachLevel cannot go back, so the frontiers must not decrease
    // from row to row: 3, 3, 3, 8, 9.
    for (const Case& c : cases) {
        ReachLevel(c.frontier);
        ClaimDailyToday();
        if (c.result) manager->GameResult(*c.result, c.frontier, 0, 0);
        MenuController& menu = Open();
        ExpectVisible(menu, c.atOnce, std::string(c.what) + ", at once");
        // 1.9 s stops just short of the two-second delay of the continue button and the next 0.2 s
        // passes it, so the two checks enclose the moment it appears.
        Run(1.9);
        ExpectVisible(menu, c.atOnce, std::string(c.what) + ", at 1.9 s");
        Run(0.2);
        ExpectVisible(menu, c.afterTwoSeconds, std::string(c.what) + ", after 2 s");
        if (c.result == GameResult::Lose) manager->UpdateLastLevel();  // consumed before the next case
    }
}

// A loss is shown once, when the menu first opens after it: coming home from another level
// later (or starting the game again) shows no old "LEVEL FAILED".
TEST_F(MenuControllerTest, ALossIsShownOnceForItsLevel) {
    ReachLevel(4);
    manager->GameResult(GameResult::Lose, 4, 10, 1);
    MenuController& first = Open();
    EXPECT_TRUE(Shown(first.levelLoseBanner));
    EXPECT_TRUE(Shown(first.skipLevelButton));
    EXPECT_EQ(first.ball->ball->CurrentAnimationName(), "lose");
    // Opening the menu removes the record, so the second opening below finds no loss and falls
    // back to the play button. The level itself stays at 4.
    EXPECT_FALSE(manager->GetLastLevelData()) << "the stored result is used up";
    EXPECT_EQ(manager->GetCurrentLevel(), 4);
    MenuController& again = Open();
    EXPECT_FALSE(Shown(again.levelLoseBanner));
    EXPECT_FALSE(Shown(again.skipLevelButton));
    EXPECT_TRUE(Shown(again.playButton));
}

TEST_F(MenuControllerTest, AWinAddsItsCoinsAndStarsAndAdvancesTheLevel) {
    ReachLevel(5);
    ClaimDailyToday();
    // Stores a win of level 5 with 40 coins and 2 stars. Nothing is paid until the menu opens and
    // takes in the record.
    manager->GameResult(GameResult::Win, 5, 40, 2);
    MenuController& menu = Open();
    EXPECT_EQ(manager->GetCurrentLevel(), 6);
    EXPECT_FALSE(manager->GetLastLevelData()) << "the save's record is consumed";
    EXPECT_EQ(manager->GetCurrentCoin(), 40);
    EXPECT_EQ(manager->GetLevelStar(5), 2);
    // Shows only the bonus, 40 coins times 5, without the 40 already paid for the win.
    EXPECT_EQ(menu.doubleValueText->text, "200");
    EXPECT_EQ(menu.multipleText->text, "x5");
    EXPECT_TRUE(menu.particleGold->gameObject()->activeSelf()) << "coins burst from the try button";
    EXPECT_TRUE(menu.particleStar->gameObject()->activeSelf());
    Run(1.1);
    EXPECT_EQ(menu.coinText->text, "40");
    EXPECT_EQ(menu.starText->text, "2");
}

TEST_F(MenuControllerTest, AReplayedOlderLevelPaysButOpensNoPopup) {
    ReachLevel(20);
    // Level 14 lies below the reached level 20, so the win pays its coins and stars but neither
    // advances the level nor starts the popup rules.
    manager->GameResult(GameResult::Win, 14, 40, 2);  // 14 would bring the rating prompt
    MenuController& menu = Open();
    EXPECT_FALSE(menu.autoPopup());
    EXPECT_FALSE(menu.popups->popupRate->IsShowing());
    EXPECT_TRUE(Shown(menu.levelWinBanner));
    EXPECT_EQ(manager->GetCurrentCoin(), 40);
    EXPECT_EQ(manager->GetLevelStar(14), 2);
    EXPECT_EQ(manager->GetCurrentLevel(), 20);
}

TEST_F(MenuControllerTest, RatingWinsOverTheLottery) {
    manager->levelShowLottery = 4;  // 14 is then a lottery level too
    ReachLevel(14);
    manager->GameResult(GameResult::Win, 14, 0, 0);
    MenuController& menu = Open();
    ASSERT_TRUE(menu.autoPopup());
    EXPECT_EQ(*menu.autoPopup(), MenuPopup::Rate);
    EXPECT_TRUE(menu.popups->popupRate->IsShowing());
    EXPECT_TRUE(menu.popups->popupRate->gameObject()->activeSelf());
}

TEST_F(MenuControllerTest, TheFirstRuleThatHoldsPicksTheAutomaticPopup) {
    // The rows fix the order of the rules: rating, then special offer, then daily gift, then
    // lottery. Level 14 gives the rating and level 21 the offer although the daily gift is
    // unclaimed, and level 9 gives the gift before the lottery. Rating levels count from 14 in
    // steps of ratingEvery, so with 10 they are 14 and 24, and 15 is not one.
    struct Case {
        int32_t level;
        bool claimedToday, offerTaken;
        int32_t ratingEvery;
        std::optional<MenuPopup> expected;
    } cases[] = {
        {2, false, false, 10, std::nullopt},
        {3, false, false, 10, MenuPopup::DailyGift},
        {3, true, false, 10, std::nullopt},
        {9, false, false, 10, MenuPopup::DailyGift},  // the daily check comes before the lottery
        {9, true, false, 10, MenuPopup::Lottery},
        {19, true, false, 10, MenuPopup::Lottery},
        {11, true, false, 10, MenuPopup::SpecialOffer},
        {11, true, true, 10, std::nullopt},
        {21, false, false, 10, MenuPopup::SpecialOffer},
        {14, false, false, 10, MenuPopup::Rate},
        {24, true, false, 10, MenuPopup::Rate},
        {15, true, false, 10, std::nullopt},
        {13, true, false, 0, std::nullopt},           // a divisor of 0 reads as 1: every level from 14
        {15, true, false, 0, MenuPopup::Rate},
    };
    for (const Case& c : cases) {
        // Each row gets a new manager, since a claimed gift or a taken offer would otherwise carry
        // over to the next row. The rule is a static function, so no menu has to be opened.
        manager = MakeManager(std::make_shared<platform::KeyValueStore>(""));
        manager->LoadUserData();
        manager->showRatingPerLevel = c.ratingEvery;
        if (c.claimedToday) ClaimDailyToday();
        if (c.offerTaken) manager->SetBuySpecialOffer();
        EXPECT_EQ(MenuController::AutoPopupAfterWin(c.level), c.expected)
            << "level " << c.level << (c.claimedToday ? ", claimed today" : "") << (c.offerTaken ? ", offer taken" : "")
            << ", rating every " << c.ratingEvery;
    }
}

TEST_F(MenuControllerTest, TheOfferRuleStopsTheLaterRulesAndOpensTheOffer) {
    manager->levelShowLottery = 1;  // 11 is a lottery level too
    ReachLevel(11);
    ClaimDailyToday();
    manager->GameResult(GameResult::Win, 11, 0, 0);
    // Hides are compared with a count taken just before opening, so any earlier ones do not
    // matter.
    const int hidesBefore = ads->bannerHides;
    MenuController& menu = Open();
    ASSERT_TRUE(menu.autoPopup());
    EXPECT_EQ(*menu.autoPopup(), MenuPopup::SpecialOffer);
    EXPECT_GT(ads->bannerHides, hidesBefore) << "the offer's rule hides the banner";
    ASSERT_EQ(menu.popups->controller->StackCount(), 1) << "the offer alone, no lottery";
    EXPECT_TRUE(menu.popups->popupSpecialOffer->IsShowing());
}

// ---------------------------------------------------------------- rewards

TEST_F(MenuControllerTest, DoubleRewardAddsTheMultipliedCoinsOnTopAndEndsTheResultStep) {
    ReachLevel(12);
    ClaimDailyToday();
    manager->GameResult(GameResult::Win, 12, 40, 1);
    MenuController& menu = Open();
    ASSERT_EQ(manager->GetCurrentCoin(), 40);
    Tap(menu.doubleValueButton);
    ads->Finish(true);
    // The menu has already paid the 40 coins of the win, and the video adds 40 * 5 = 200 on top,
    // 240 in all.
    EXPECT_EQ(manager->GetCurrentCoin(), 40 + 40 * 5);
    // Long enough for the coin counter to finish and for the continue delay to pass, so this also
    // shows that the continue button no longer turns up.
    Run(2.5);
    ExpectVisible(menu, {true, false, true, false, false, false, false}, "after the double reward");
    EXPECT_EQ(menu.coinText->text, "240");
}

TEST_F(MenuControllerTest, AHugeOrNegativeRemoteMultiplierNeverTakesCoinsAway) {
    // In this order each menu opens on the coins the row before left.
    struct Case {
        int32_t multiplier;
        // Negative products count as 0, and the total stops at INT32_MAX. The first two menus
        // leave 40 and 80 coins, and the third opens on 80 + 40 = 120, so its bonus can be at most
        // INT32_MAX - 120. The fourth starts at the limit and gains nothing.
        int32_t bonus;  // the coins the double reward adds
    };
    const Case cases[] = {{-5, 0}, {INT32_MIN, 0}, {INT32_MAX, INT32_MAX - 120}, {INT32_MAX, 0}};
    int32_t level = 12;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.multiplier);
        ReachLevel(level);
        ClaimDailyToday();
        manager->multipleCoinInMenu = c.multiplier;
        // Every row wins a new level, starting at 12. That is past the point where a win shows the
        // double button in place of the next button.
        manager->GameResult(GameResult::Win, level++, 40, 1);
        MenuController& menu = Open();
        const int32_t before = manager->GetCurrentCoin();
        Tap(menu.doubleValueButton);
        ads->Finish(true);
        EXPECT_EQ(manager->GetCurrentCoin(), before + c.bonus);
    }
}

TEST_F(MenuControllerTest, SkipAfterLosingTheCurrentLevelGivesThreeStarsAndAdvances) {
    ReachLevel(5);
    // Lends a skin for the lost level, so the test can also check that skipping the level ends the
    // loan.
    manager->SetTrySkin("ocean");
    manager->GameResult(GameResult::Lose, 5, 0, 1);
    MenuController& menu = Open();
    Tap(menu.skipLevelButton);
    ads->Finish(true);
    EXPECT_EQ(manager->GetLevelStar(5), 3);
    EXPECT_EQ(manager->GetCurrentLevel(), 6);
    EXPECT_EQ(manager->GetCurrentSkin(), "classic") << "the lent skin ends";
    EXPECT_FALSE(manager->GetLastLevelData());
    Run(2.5);
    ExpectVisible(menu, {false, true, true, false, false, false, false}, "after the skip");
}

TEST_F(MenuControllerTest, ALostLevelAlreadyWonOffersNoSkip) {
    ReachLevel(7);
    // Level 3 is lost while level 7 is the one reached, so the menu offers play at once in place
    // of skip, and the continue button does not follow after its delay.
    manager->GameResult(GameResult::Lose, 3, 0, 0);
    MenuController& menu = Open();
    EXPECT_TRUE(Shown(menu.levelLoseBanner));
    EXPECT_FALSE(Shown(menu.skipLevelButton)) << "level 3 is finished: nothing to skip";
    EXPECT_TRUE(Shown(menu.playButton));
    Run(MenuController::kContinueDelaySeconds + 0.5);
    EXPECT_FALSE(Shown(menu.continueButton));
    EXPECT_EQ(manager->GetCurrentLevel(), 7);
}

TEST_F(MenuControllerTest, FreeLivesAndCoinsComeOnlyFromAWatchedVideo) {
    // Set before the menu opens, because the labels checked below are already filled in when Open
    // returns.
    manager->adLife = 3;
    manager->adCoin = 250;
    MenuController& menu = Open();
    EXPECT_EQ(menu.adLifeValueText->text, "+3");
    EXPECT_EQ(menu.adCoinValueText->text, "+250");
    const int32_t lives = manager->GetCurrentLife();
    Tap(menu.adLifeButton);
    ads->Finish(true);
    Tap(menu.adCoinButton);
    ads->Finish(true);
    EXPECT_EQ(manager->GetCurrentLife(), lives + 3);
    EXPECT_EQ(manager->GetCurrentCoin(), 250);
    EXPECT_TRUE(menu.particleHeart->gameObject()->activeSelf());
    EXPECT_TRUE(menu.particleGold->gameObject()->activeSelf());
}

TEST_F(MenuControllerTest, AVideoClosedEarlyOrMissingGrantsNothing) {
    enum class End { ClosedEarly, NoVideo };
    struct Case {
        const char* button;
        End end;
    } cases[] = {
        {"double", End::ClosedEarly}, {"double", End::NoVideo}, {"skip", End::ClosedEarly}, {"skip", End::NoVideo},
        {"life", End::ClosedEarly},   {"coin", End::NoVideo},   {"get", End::ClosedEarly},  {"try", End::ClosedEarly},
    };
    const std::string rescue = SkinData::Instance()->GetSkinNameCanBuyDirectly().front();
    for (const Case& c : cases) {
        const std::string what = std::string(c.button) + (c.end == End::NoVideo ? ", no video" : ", closed early");
        // Every row starts from its own save at level 12. The manager's object is new too, so it
        // has to be kept across loads again, as in SetUp.
        manager = MakeManager(std::make_shared<platform::KeyValueStore>(""));
        manager->LoadUserData();
        manager->maxLevel = 40;
        DontDestroyOnLoad(manager->gameObject());
        ReachLevel(12);
        ClaimDailyToday();
        const std::string button = c.button;
        // The skip button needs a lost level, and the double button needs a won one. The remaining
        // buttons work with the win.
        manager->GameResult(button == "skip" ? GameResult::Lose : GameResult::Win, 12, 40, 1);
        MenuController& menu = Open();
        // The get and try buttons show only for a fitting skin, so the menu is moved to one before
        // the tap.
        if (button == "get") menu.UpdateSkin(rescue);
        if (button == "try") ShowSkinWithTry(menu);
        WeakRef<Button> target = button == "double" ? menu.doubleValueButton
                                 : button == "skip" ? menu.skipLevelButton
                                 : button == "life" ? menu.adLifeButton
                                 : button == "coin" ? menu.adCoinButton
                                 : button == "get"  ? menu.buySkinButton
                                                    : menu.trySkinButton;
        ads->loaded = c.end != End::NoVideo;
        // Held by value, since a reference into the manager could change together with the save
        // and the comparison would prove nothing.
        const UserData before = manager->userData();
        Tap(target);
        // With no video there is nothing to end, and Finish would fail its own assertion.
        if (c.end == End::ClosedEarly) ads->Finish(false);
        // Must be empty on both paths: Finish clears it for the video closed early, and without a
        // loaded video none may have been requested.
        EXPECT_FALSE(ads->pending) << what;
        Run(0.1);
        const UserData& after = manager->userData();
        EXPECT_EQ(after.currency, before.currency) << what;
        EXPECT_EQ(after.unlockSkin, before.unlockSkin) << what;
        EXPECT_EQ(after.trySkin, before.trySkin) << what;
        EXPECT_EQ(after.LastLevelData.has_value(), before.LastLevelData.has_value()) << what;
        EXPECT_TRUE(Shown(target)) << what << ": the button stays";
        EXPECT_TRUE(loads.empty()) << what;
        // The client is shared by all rows, so the next one must find a video available again.
        ads->loaded = true;
    }
}

// ---------------------------------------------------------------- timers

TEST_F(MenuControllerTest, OfferCountDownFoldsDaysIntoHours) {
    // Days become hours: 2 * 24 + 23 = 71, and three full days give 72. Fractions of a second are
    // cut off and not rounded, so 59.9 s shows as 59.
    struct Case {
        TimeSpan remain;
        const char* text;
    } cases[] = {
        {TimeSpan::FromDays(2) + TimeSpan::FromHours(23) + TimeSpan::FromMinutes(59) + TimeSpan::FromSeconds(59), "71:59:59"},
        {TimeSpan::FromHours(2) + TimeSpan::FromMinutes(40), "02:40:00"},
        {TimeSpan::FromSeconds(59.9), "00:00:59"},
        {TimeSpan::FromDays(3), "72:00:00"},
    };
    for (const Case& c : cases) EXPECT_EQ(MenuController::FormatOfferTime(c.remain), c.text);
}

TEST_F(MenuControllerTest, TheOfferButtonCountsDownWhileTheOfferLasts) {
    clock->AdvanceSeconds(1.0);  // the record was made a second ago
    MenuController& menu = Open();
    EXPECT_EQ(menu.specialOfferTimeText->text, "71:59:59");
    // Together with the second above, all but 1.5 s of the three days have passed, and the text
    // cuts that down to 00:00:01.
    clock->AdvanceSeconds(3 * 24 * 3600.0 - 2.5);
    Run(1.1);
    EXPECT_EQ(menu.specialOfferTimeText->text, "00:00:01");
    // Moves the clock past the end of the offer. The frames that follow give the menu time to
    // rewrite the text, which it must not do.
    clock->AdvanceSeconds(5.0);
    Run(2.2);
    EXPECT_EQ(menu.specialOfferTimeText->text, "00:00:01") << "once over, the text stays as it was";
}

TEST_F(MenuControllerTest, NotificationDotsFollowTheWheelAndTheGiftBox) {
    manager->GetGiftList();  // a fresh gift box can be refreshed at once
    MenuController& menu = Open();
    EXPECT_TRUE(menu.wheelNotiObj->activeSelf());
    EXPECT_TRUE(menu.giftNotiObj->activeSelf());
    // Using the wheel and refreshing the gift box starts a wait for each. The dots catch up a
    // little later, so about a second of frames runs before the check.
    manager->Spin();
    manager->SetRefreshTime();
    Run(1.1);
    EXPECT_FALSE(menu.wheelNotiObj->activeSelf());
    EXPECT_FALSE(menu.giftNotiObj->activeSelf());
    // Eight hours are enough for the wheel to be ready again but not for the gift box, so the two
    // dots must differ.
    clock->AdvanceSeconds(8 * 3600.0);
    Run(1.1);
    EXPECT_TRUE(menu.wheelNotiObj->activeSelf());
    EXPECT_FALSE(menu.giftNotiObj->activeSelf());
}

TEST_F(MenuControllerTest, AWinSendsFiveFireworksThatRemoveThemselves) {
    ReachLevel(5);
    ClaimDailyToday();
    manager->GameResult(GameResult::Win, 5, 0, 0);
    MenuController& menu = Open();
    auto count = [&] {
        int n = 0;
        // Adds 1 for each child named "Firework", as the comparison turns into 0 or 1.
        for (const auto& child : menu.gameObject()->children()) n += child->name == "Firework";
        return n;
    };
    int most = 0, seen = 0;
    // Watches eight seconds frame by frame and sums every rise in the number of living fireworks.
    // Any that existed before the loop would not be counted, so the total relies on the first one
    // appearing after the frames run by Open.
    for (int frame = 0; frame < 60 * 8; ++frame) {
        const int before = count();
        engine.RunFrames(1);
        const int now = count();
        if (now > before) seen += now - before;
        most = std::max(most, now);
    }
    EXPECT_EQ(seen, MenuController::kFireworkCount);
    EXPECT_GE(most, 1);
    EXPECT_EQ(count(), 0) << "each burst removes itself";
}

}  // namespace
}  // namespace rb::game::test
