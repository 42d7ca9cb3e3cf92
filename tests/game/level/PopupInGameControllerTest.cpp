/*
 * Checks the hub through which a level opens its popups. The shared fixture supplies a level, a
 * popup layer and a wired hub; the tests open popups through it, take popups away from it, or put
 * a second hub in its place. When a popup is missing, the hub has to finish the request itself, so
 * that callbacks still arrive and game time runs again.
 */
#include "game/level/PopupInGameController.h"

#include "InGamePopupsFixture.h"

namespace ingame {
namespace {

using PopupInGameControllerTest = InGamePopupsTest;

TEST_F(PopupInGameControllerTest, TheLevelsPauseButtonOpensThePausePopupThroughTheHub) {
    level->OpenPause();
    EXPECT_TRUE(popups.pause->IsShowing());
    EXPECT_TRUE(popups.pause->gameObject()->activeSelf());
    EXPECT_EQ(layer.controller->Top(), popups.pause);
    EXPECT_EQ(Time::timeScale(), 0.0f);
}

TEST_F(PopupInGameControllerTest, MissingPopupsNeverLeaveTheLevelStuck) {
    // Only the hub's references are cleared; the popup objects themselves stay in the scene.
    popups.hub->popupRevive = nullptr;
    popups.hub->popupSpinIngame = nullptr;
    popups.hub->popupReceiveSkin = nullptr;
    int declines = 0, revives = 0;
    popups.hub->OpenPopupRevive([&] { ++revives; }, [&] { ++declines; }, "classic");
    EXPECT_EQ(declines, 1) << "an offer nobody can answer counts as declined";
    EXPECT_EQ(revives, 0);

    level->Pause();
    popups.hub->OpenSpinIngame();
    EXPECT_EQ(Time::timeScale(), 1.0f) << "the multiplier item's pause is lifted";

    int skinDone = 0;
    popups.hub->OpenPopupReceiveSkin("panda", [&] { ++skinDone; });
    EXPECT_EQ(skinDone, 1);
    EXPECT_EQ(layer.controller->StackCount(), 0);
}

TEST_F(PopupInGameControllerTest, ANewerHubReplacesTheEarlierOneAndTheBuilderReusesTheScenesHub) {
    // The weak reference turns null when the old hub is destroyed. The raw pointer in popups.hub
    // does not, so it must not be used after the frame below.
    WeakRef<PopupInGameController> earlier(popups.hub);
    GameObject* other = scene->CreateObject("OtherHub");
    auto* newer = other->AddComponent<PopupInGameController>();
    engine.RunFrames(1);
    EXPECT_EQ(PopupInGameController::Instance(), newer);
    EXPECT_FALSE(earlier.Get()) << "the newest hub wins";

    // The builder puts its hub on the popup canvas and reuses one the scene put there.
    Scene& fresh = engine.scenes().CreateEmptyActiveScene("Level 5");
    PopupLayer freshLayer = BuildPopupLayer(fresh);
    auto* own = freshLayer.root->AddComponent<PopupInGameController>();
    InGamePopups built = BuildInGamePopups(fresh, freshLayer, {});
    EXPECT_EQ(built.hub, own);
    // Reusing the hub is not enough: the builder must also point it at the popups it has just
    // built.
    EXPECT_EQ(built.hub->popupPause.Get(), built.pause);
}

}  // namespace
}  // namespace ingame
