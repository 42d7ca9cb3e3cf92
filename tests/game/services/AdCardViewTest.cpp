/*
 * Runs the ad card view on top of EditorAdClient and AdManager, and checks its words, its close
 * button and what the player is paid. Requests go in through AdManager, the client keeps the
 * card's time, and the view shows that state once frames run; results come back as callbacks,
 * toasts and logged events. The client factory must be set before the manager starts, and it is
 * cleared after each test.
 */
#include "game/services/AdCardView.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/data/GameDataFixture.h"
#include "game/services/AdManager.h"
#include "game/services/EditorAdClient.h"

namespace rb::game {
namespace {

// The card over the development client, as a player in a scene would meet it.
class AdCardViewTest : public test::GameDataFixture {
protected:
    void SetUp() override {
        GameDataFixture::SetUp();
        // The factory is static, so it is in place before the manager exists and is reset in
        // TearDown to keep it out of other tests.
        AdManager::clientFactory = [] { return std::make_unique<EditorAdClient>(); };
        ads = engine.scenes().activeScene()->CreateObject("Ads")->AddComponent<AdManager>();
        ads->logEvent = [this](const std::string& name, const AdManager::EventParams&) { events.push_back(name); };
        ads->showToast = [this](const std::string& t) { toasts.push_back(t); };
        view = AdCardView::Build(*engine.scenes().activeScene());
        engine.RunFrames(1);
    }
    void TearDown() override {
        AdManager::clientFactory = nullptr;
        GameDataFixture::TearDown();
    }
    bool CardUp() const { return view->card.Get()->activeInHierarchy(); }
    // A text that is gone reads as empty, so a missing label fails a comparison instead of
    // crashing.
    std::string Words(const WeakRef<Text>& t) const { return t.Get() ? t.Get()->text : ""; }

    AdManager* ads = nullptr;
    AdCardView* view = nullptr;
    std::vector<std::string> events, toasts;
};

TEST_F(AdCardViewTest, RewardedCardCountsDownAndClosingEarlyPaysNothing) {
    EXPECT_FALSE(CardUp());
    int paid = 0;
    ads->ShowRewardedAd("menu_coin", [&] { paid++; });
    // The request alone does not update the view; it takes a frame.
    engine.RunFrames(1);
    ASSERT_TRUE(CardUp());
    EXPECT_EQ(Words(view->kindTxt), "REWARDED VIDEO");
    EXPECT_EQ(Words(view->countdownTxt), "Your reward in 3 s");
    EXPECT_EQ(Words(view->closeTxt), "Close (no reward)");
    engine.RunSeconds(1.2);
    // The seconds are rounded up: 3 - 1.2 leaves 1.8, shown as 2.
    EXPECT_EQ(Words(view->countdownTxt), "Your reward in 2 s");
    ASSERT_TRUE(view->closeButton.Get()->Press());
    engine.RunFrames(1);
    EXPECT_FALSE(CardUp());
    EXPECT_EQ(paid, 0);
    EXPECT_EQ(toasts, std::vector<std::string>{AdManager::kClosedEarlyToast});
    EXPECT_EQ(events.back(), "ads_reward_fail");
}

TEST_F(AdCardViewTest, InterstitialAndWatchedVideoLeaveByThemselves) {
    // Lowers the level gate so that a save on the first level may see an interstitial.
    manager->minLevelShowInterstitial = 1;
    int paid = 0, continued = 0;
    ads->ShowInterstitialAd([&] { continued++; });
    engine.RunFrames(1);
    ASSERT_TRUE(CardUp());
    EXPECT_EQ(Words(view->kindTxt), "ADVERTISEMENT");
    EXPECT_EQ(Words(view->countdownTxt), "You can skip in 2 s");
    EXPECT_FALSE(view->closeButton.Get()->gameObject()->activeSelf()) << "no skip before its time";
    // Just over the 2 seconds of the card, so it must end without a press and let the caller
    // continue.
    engine.RunSeconds(2.1);
    EXPECT_EQ(continued, 1);
    EXPECT_FALSE(CardUp());
    // Follows the interstitial directly: a rewarded video does not wait for a cooldown.
    ads->ShowRewardedAd("menu_coin", [&] { paid++; });
    engine.RunSeconds(3.1);
    EXPECT_EQ(paid, 1);
    EXPECT_FALSE(CardUp());
    EXPECT_TRUE(toasts.empty());
}

}  // namespace
}  // namespace rb::game
