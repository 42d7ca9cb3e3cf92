/*
 * Checks the notice shown when a rewarded video is requested without a network. One test reaches
 * it from the pause popup and closes it again, the other shows it twice through the popup
 * controller.
 */
#include "game/level/PopupNoInternet.h"

#include "InGamePopupsFixture.h"

namespace ingame {
namespace {

using PopupNoInternetTest = InGamePopupsTest;

TEST_F(PopupNoInternetTest, ARewardedRequestOfflineOpensItAndItsButtonClosesIt) {
    platform::Device::SetNetworkOverride(platform::NetworkReachability::NotReachable);
    popups.hub->OpenPopupPause();
    RunAnimation();
    Tap(popups.pause->skipButton);
    EXPECT_EQ(ads->rewardShows, 0);
    ASSERT_TRUE(popups.noInternet->IsShowing());
    EXPECT_EQ(layer.controller->Top(), popups.noInternet);
    RunAnimation();
    EXPECT_NEAR(popups.noInternet->container->transform().LocalScale().x, 1.0f, 1e-4f);
    Tap(popups.noInternet->closeButton);
    RunAnimation();
    EXPECT_FALSE(popups.noInternet->gameObject()->activeSelf());
    EXPECT_EQ(layer.controller->Top(), popups.pause) << "the pause popup is still up beneath";
    // Closing the notice must not resume the game, because the pause popup beneath it still holds
    // the time scale at zero.
    EXPECT_EQ(Time::timeScale(), 0.0f);
}

TEST_F(PopupNoInternetTest, ShownTwiceItsButtonClosesItOnce) {
    // The second round reuses the same popup object, so anything left over from the first showing,
    // such as a doubled click handler, would come to light there.
    for (int i = 0; i < 2; ++i) {
        layer.controller->ShowNoInternet();
        RunAnimation();
        Tap(popups.noInternet->closeButton);
        EXPECT_EQ(popups.noInternet->state(), BasePopup::State::Closing);
        RunAnimation();
        EXPECT_EQ(layer.controller->StackCount(), 0);
    }
}

}  // namespace
}  // namespace ingame
