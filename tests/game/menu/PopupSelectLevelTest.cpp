/*
 * Drives the level-select popup over the menu fixture and checks its paging, tile states, play
 * buttons, offline refusal and opening animation. A test sets the player's progress first, then
 * calls Initialized, which works out the page and tiles from that progress, and reads the popup's
 * widgets back. Open adds activation and Show for tests that need the popup on the controller's
 * stack. Level loads are observed through the fixture's loads list, which stays empty until the
 * exit transition has covered the screen.
 */
#include <gtest/gtest.h>

#include "engine/camera/ScreenTransition.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/menu/LevelItem.h"
#include "game/menu/MenuPopupsLayout.h"
#include "game/menu/PopupSelectLevel.h"
#include "game/services/BasePopup.h"
#include "game/services/PopupController.h"
#include "tests/game/menu/MenuFixture.h"

namespace rb::game::test {
namespace {

class PopupSelectLevelTest : public MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        popup = BuildPopupSelectLevel(layer.root, 5);
    }
    // As the menu hub does: prepare, activate, show.
    void Open() {
        // Progress must be set before this call, because the page and the tiles are worked out
        // from it here.
        popup->Initialized();
        popup->gameObject()->SetActive(true);
        popup->Show(*layer.controller);
    }
    // The index counts tiles within the page, fifteen to a page: on page 2, tile 0 is level 2 * 15
    // + 0 + 1 = 31.
    LevelItem* Tile(size_t j) { return popup->itemList[j].Get(); }
    // Reads each object's own switch, so the result does not depend on whether the popup above it
    // is active. The entries must be alive, as they are dereferenced unchecked.
    std::vector<bool> Shown(const std::vector<WeakRef<GameObject>>& list) {
        std::vector<bool> out;
        for (const auto& g : list) out.push_back(g->activeSelf());
        return out;
    }
    ScreenTransition* AddTransition() {
        return engine.scenes().activeScene()->CreateObject("Transition")->AddComponent<ScreenTransition>();
    }
    // Presses play twice and expects exactly one load. The transition is added before Open so that
    // the press has one to run.
    void ExpectPlayLoads(const std::string& scene) {
        ScreenTransition* transition = AddTransition();
        Open();
        popup->playButton->Press();
        popup->playButton->Press();  // a second tap while the screen closes
        EXPECT_TRUE(transition->isRunning());
        // Two frames are far shorter than the transition, so a load seen here would mean the scene
        // changed in plain view.
        engine.RunFrames(2);
        EXPECT_TRUE(loads.empty()) << "nothing loads before the screen is covered";
        RunSeconds(3.0f);
        EXPECT_EQ(loads, std::vector<std::string>{scene});
        EXPECT_EQ(ActiveScene(), scene);
    }
    // Counts sixty frames to a second and adds two spare, so 3.0 becomes 182 frames and an
    // animation of exactly that length has surely ended.
    void RunSeconds(float s) { engine.RunFrames(static_cast<int>(s * 60.0f) + 2); }

    PopupSelectLevel* popup = nullptr;
};

TEST_F(PopupSelectLevelTest, OpensOnTheCurrentLevelsPage) {
    // The page is (current - 1) / 15: level 15 still falls on page 0, level 16 opens page 1, and
    // level 40 gives page 2, which starts at level 31.
    struct Case {
        int32_t current, page, firstTile;
    } cases[] = {{1, 0, 1}, {15, 0, 1}, {16, 1, 16}, {40, 2, 31}};
    for (const auto& c : cases) {
        ReachLevel(c.current);
        popup->NextPage();  // a page left over from browsing is forgotten at the next opening
        popup->Initialized();
        EXPECT_EQ(popup->currentPage(), c.page) << "current " << c.current;
        EXPECT_EQ(Tile(0)->level(), c.firstTile) << "current " << c.current;
    }
}

// Forty levels fill two pages of fifteen and leave ten for the third, so tiles 0 to 9 show levels
// 31 to 40 and tiles 10 to 14 are hidden.
TEST_F(PopupSelectLevelTest, FortyLevelsMakeThreePagesAndTheLastHidesTheTilesPastForty) {
    ReachLevel(40);
    Open();
    ASSERT_EQ(popup->PageCount(), 3);
    ASSERT_EQ(popup->currentPage(), 2);
    for (size_t j = 0; j < popup->itemList.size(); ++j)
        EXPECT_EQ(Tile(j)->gameObject()->activeSelf(), j < 10) << "tile for level " << 31 + j;
    // The popup has five page icons: the first list shows one for each existing page, the second
    // marks just the current page.
    EXPECT_EQ(Shown(popup->pageIconList), (std::vector<bool>{true, true, true, false, false}));
    EXPECT_EQ(Shown(popup->pageIconDisplay), (std::vector<bool>{false, false, true, false, false}));

    popup->nextButton->Press();
    EXPECT_EQ(popup->currentPage(), 2) << "next on the last page does nothing";

    popup->preButton->Press();
    EXPECT_EQ(popup->currentPage(), 1);
    EXPECT_EQ(Tile(0)->level(), 16);
    // This tile was hidden on the last page, so turning back has to switch it on again for level
    // 30.
    EXPECT_TRUE(Tile(14)->gameObject()->activeSelf());
    EXPECT_EQ(Shown(popup->pageIconDisplay), (std::vector<bool>{false, true, false, false, false}));
    popup->preButton->Press();
    popup->preButton->Press();
    EXPECT_EQ(popup->currentPage(), 0) << "previous on the first page does nothing";
}

TEST_F(PopupSelectLevelTest, ArrowsGreyAtTheEndsAndGoWithASinglePage) {
    // Visibility and interactability are separate: with several pages both arrows stay visible and
    // the one with nowhere to lead is disabled, while with a single page both disappear.
    struct Case {
        int32_t maxLevel, current;
        bool arrowsShown, previousLeads, nextLeads;
    } cases[] = {
        {40, 1, true, false, true},    // first page
        {40, 16, true, true, true},    // a middle page
        {40, 40, true, true, false},   // last page
        {3, 3, false, false, false},   // everything on one page
        {15, 15, false, false, false},
    };
    for (const auto& c : cases) {
        manager->maxLevel = c.maxLevel;
        ReachLevel(c.current);
        // The popup is not closed between cases; the Initialized call inside Open picks up the new
        // maximum and level.
        Open();
        EXPECT_EQ(popup->preButton->gameObject()->activeSelf(), c.arrowsShown) << "max " << c.maxLevel << ", level " << c.current;
        EXPECT_EQ(popup->nextButton->gameObject()->activeSelf(), c.arrowsShown) << "max " << c.maxLevel << ", level " << c.current;
        EXPECT_EQ(popup->preButton->interactable, c.previousLeads) << "max " << c.maxLevel << ", level " << c.current;
        EXPECT_EQ(popup->nextButton->interactable, c.nextLeads) << "max " << c.maxLevel << ", level " << c.current;
    }
}

TEST_F(PopupSelectLevelTest, TilesShowProgressBossMarkersAndStars) {
    ReachLevel(12);
    manager->SetLevelStars(3, 2);
    popup->NextPage();
    popup->Initialized();  // page 0
    popup->NextPage();     // levels 16..30

    // Tile 14 of page 1 is level 15 + 14 + 1 = 30, a boss level still ahead of the player at level
    // 12. Its boss markers stand in for the number.
    LevelItem* boss = Tile(14);
    ASSERT_EQ(boss->level(), 30);
    EXPECT_TRUE(boss->bossObj->activeSelf());
    EXPECT_TRUE(boss->levelBoss->activeSelf());
    EXPECT_FALSE(boss->levelPass->activeSelf());
    EXPECT_TRUE(boss->levelNew->activeSelf());
    EXPECT_FALSE(boss->levelText->gameObject()->activeSelf());
    EXPECT_FALSE(boss->playButton->interactable);

    popup->PrePage();
    LevelItem* two = Tile(2);
    ASSERT_EQ(two->level(), 3);
    EXPECT_TRUE(two->starObj->activeSelf());
    EXPECT_EQ(Shown(two->stars), (std::vector<bool>{true, true, false}));
    EXPECT_EQ(two->levelText->text, "3");
    EXPECT_TRUE(two->playButton->interactable);

    // Being at level 31 means the boss level 30 is beaten, so its markers give way to the pass
    // mark and the earned stars.
    ReachLevel(31);
    manager->SetLevelStars(30, 3);
    popup->Initialized();  // page 2 (current 31)
    popup->PrePage();
    boss = Tile(14);
    EXPECT_FALSE(boss->bossObj->activeSelf());
    EXPECT_FALSE(boss->levelBoss->activeSelf());
    EXPECT_TRUE(boss->levelPass->activeSelf());
    EXPECT_EQ(Shown(boss->stars), (std::vector<bool>{true, true, true}));
}

TEST_F(PopupSelectLevelTest, LockedTilesOpenOnlyForTheTesterSwitch) {
    ReachLevel(4);
    popup->Initialized();
    EXPECT_TRUE(Tile(3)->playButton->interactable) << "the current level";
    EXPECT_FALSE(Tile(4)->playButton->interactable);
    manager->cheated = true;
    // The tiles are set up again so that they take the switch into account.
    popup->Initialized();
    EXPECT_TRUE(Tile(4)->playButton->interactable);
}

TEST_F(PopupSelectLevelTest, PlayLoadsTheCurrentLevelAfterTheExitTransitionOnce) {
    ReachLevel(7);
    ExpectPlayLoads("Level 7");
}

TEST_F(PopupSelectLevelTest, PlayWithEveryLevelFinishedLoadsTheLastLevel) {
    // One past the last level stands for a finished game; play has to fall back to level 40.
    ReachLevel(41);
    ExpectPlayLoads("Level 40");
}

TEST_F(PopupSelectLevelTest, TilePlayLoadsItsOwnLevel) {
    ReachLevel(9);
    AddTransition();
    Open();
    // Tile 4 is level 5, behind the current level 9, so the load shows that a tile plays its own
    // level and not the current one.
    Tile(4)->playButton->Press();
    RunSeconds(3.0f);
    EXPECT_EQ(loads, std::vector<std::string>{"Level 5"});
}

TEST_F(PopupSelectLevelTest, OfflinePastTheAllowanceShowsNoInternetAndStartsNothing) {
    BasePopup* noInternet = layer.root->scene()->CreateObject("noInternet", layer.root)->AddComponent<BasePopup>();
    noInternet->gameObject()->SetActive(false);
    layer.controller->noInternet = noInternet;
    ScreenTransition* transition = AddTransition();
    GoOfflineWithNoAllowance();
    Open();
    RunSeconds(1.0f);

    popup->playButton->Press();
    EXPECT_EQ(layer.controller->Top(), noInternet);
    // Closed before the second press; otherwise it would still be on top from the first one and
    // the next check would prove nothing.
    noInternet->Close();
    RunSeconds(1.0f);
    Tile(0)->playButton->Press();
    EXPECT_EQ(layer.controller->Top(), noInternet);
    EXPECT_FALSE(transition->isRunning());
    RunSeconds(3.0f);
    EXPECT_TRUE(loads.empty());
}

TEST_F(PopupSelectLevelTest, ContainerScalesInAndOutOnRealTime) {
    // Scaled time stands still from here, so the animation can finish only if it runs on real
    // time.
    Time::SetTimeScale(0.0f);
    Open();
    EXPECT_EQ(popup->container->transform().LocalScale().x, 0.0f);
    RunSeconds(BasePopup::DURATION);
    EXPECT_FLOAT_EQ(popup->container->transform().LocalScale().x, 1.0f);
    popup->closeButton->Press();
    RunSeconds(BasePopup::DURATION);
    // An absolute tolerance is needed here, since EXPECT_FLOAT_EQ allows almost no difference
    // close to zero.
    EXPECT_NEAR(popup->container->transform().LocalScale().x, 0.0f, 1e-5f);
    EXPECT_FALSE(popup->IsShowing());
    // The time scale is static and would carry over into later tests. The checks above are
    // EXPECTs, so a failing one still lets the test get here.
    Time::SetTimeScale(1.0f);
}

}  // namespace
}  // namespace rb::game::test
