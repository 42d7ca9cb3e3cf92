/*
 * Checks the revive offer made when the ball has died: one answer per offer, either a revive or a
 * loss. Offer opens the popup with two callbacks that count the outcomes; a test then taps a
 * button or the back key and plays the advertisement's answer by hand. The decline button appears
 * after a delay in real time, unless the revive is free. Counters run on through a test, so
 * repeated offers reveal callbacks that fire twice.
 */
#include "game/level/PopupRevive.h"

#include "InGamePopupsFixture.h"

namespace ingame {
namespace {

class PopupReviveTest : public InGamePopupsTest {
protected:
    void Offer() {
        // Both callbacks capture the fixture, so outcomes from all offers in one test add up in
        // the same two counters.
        popups.hub->OpenPopupRevive([this] { ++revives; }, [this] { ++losses; }, "classic");
    }
    int revives = 0, losses = 0;
};

TEST_F(PopupReviveTest, DeclineAppearsOnlyAfterTwoSecondsOfRealTime) {
    Time::SetTimeScale(0.0f);  // the death has stopped the world; the offer still counts down
    Offer();
    RunAnimation();
    EXPECT_TRUE(popups.revive->adIcon->activeSelf());
    EXPECT_FALSE(Shown(popups.revive->closeButton));
    // Checking 0.1 s before the delay ends and again 0.1 s after it pins down the moment the
    // button appears without relying on an exact frame.
    Run(PopupRevive::kDeclineDelaySeconds - 0.1f);
    EXPECT_FALSE(Shown(popups.revive->closeButton));
    Run(0.2f);
    EXPECT_TRUE(Shown(popups.revive->closeButton));
}

TEST_F(PopupReviveTest, DeclineLosesOnceAndClosesTheOffer) {
    Offer();
    RunAnimation();
    Run(PopupRevive::kDeclineDelaySeconds + 0.1f);
    Tap(popups.revive->closeButton);
    EXPECT_EQ(losses, 1);
    popups.revive->closeButton->Press();  // a second tap while closing does nothing more
    EXPECT_EQ(losses, 1);
    EXPECT_EQ(revives, 0);
    EXPECT_EQ(ads->rewardShows, 0);
    RunAnimation();
    EXPECT_FALSE(popups.revive->gameObject()->activeSelf());
}

TEST_F(PopupReviveTest, EachOfferAsksForOneVideoAndRevivesOnceWhenWatched) {
    // The offer number is also the expected total of revives and logged events. If handlers piled
    // up on the reused button, the second offer would ask for two videos with one tap.
    for (int offer = 1; offer <= 3; ++offer) {
        SCOPED_TRACE(offer);
        Offer();
        RunAnimation();
        const int shows = ads->rewardShows;
        Tap(popups.revive->watchAdButton);
        EXPECT_EQ(ads->rewardShows - shows, 1) << "one tap, one advertisement, however often offered";
        EXPECT_EQ(Count("count_ad_in_game_click level=lv_8 type=revive"), offer);
        ads->Answer(true);
        EXPECT_EQ(revives, offer);
        EXPECT_EQ(Count("count_ad_in_game_finish level=lv_8 type=revive"), offer);
        RunAnimation();
        EXPECT_FALSE(popups.revive->gameObject()->activeSelf());
    }
    EXPECT_EQ(losses, 0);
}

TEST_F(PopupReviveTest, UnwatchedVideoKeepsTheOfferOpenAndALaterWatchRevives) {
    Offer();
    RunAnimation();
    Tap(popups.revive->watchAdButton);
    ads->Answer(false);
    EXPECT_EQ(revives, 0);
    EXPECT_TRUE(popups.revive->IsShowing());
    Tap(popups.revive->watchAdButton);
    ads->Answer(true);
    EXPECT_EQ(revives, 1);
    // Two videos were started, but only the watched one is logged as finished.
    EXPECT_EQ(Count("count_ad_in_game_finish level=lv_8 type=revive"), 1);
}

TEST_F(PopupReviveTest, RewardArrivingAfterADeclineChangesNothing) {
    Offer();
    RunAnimation();
    Tap(popups.revive->watchAdButton);
    // The countdown to the decline button goes on while the video's answer is still open, so a
    // player can decline in between.
    Run(PopupRevive::kDeclineDelaySeconds + 0.1f);
    Tap(popups.revive->closeButton);
    ads->Answer(true);  // late report of the video asked for earlier
    EXPECT_EQ(losses, 1);
    EXPECT_EQ(revives, 0);
}

TEST_F(PopupReviveTest, FreeReviveNeedsNoVideoAndOffersTheDeclineAtOnce) {
    // Set before the offer is made, because the popup chooses its icon, button sprite and decline
    // delay when it opens.
    popups.revive->isWatchAd = false;
    Offer();
    EXPECT_FALSE(popups.revive->adIcon->activeSelf());
    // No frame has run since the offer, so the button must be there from the start, with no delay.
    EXPECT_TRUE(Shown(popups.revive->closeButton));
    EXPECT_EQ(popups.revive->watchAdButton->GetComponent<UiImage>()->spriteName, popups.revive->greenButtonSprite);
    RunAnimation();
    Tap(popups.revive->watchAdButton);
    EXPECT_EQ(revives, 1);
    EXPECT_EQ(ads->rewardShows, 0);
    // Without a video, neither a click nor a finish event may be logged.
    EXPECT_TRUE(events.empty());
}

TEST_F(PopupReviveTest, BannerShowsWithTheOfferAndHidesWithItsAnswer) {
    const int shows = ads->bannerShows, hides = ads->bannerHides;
    Offer();
    // Checked before any animation frame: the banner comes with the opening itself, not with the
    // fully open panel.
    EXPECT_EQ(ads->bannerShows - shows, 1);
    RunAnimation();
    Tap(popups.revive->watchAdButton);
    ads->Answer(true);
    EXPECT_EQ(ads->bannerHides - hides, 1);
}

TEST_F(PopupReviveTest, BackKeyOnTheOfferDeclinesItOnceTheOfferHasGone) {
    Offer();
    RunAnimation();
    TapBack();
    EXPECT_EQ(losses, 0) << "not while the panel is still closing";
    RunAnimation();
    // The back key reports the loss only when the panel has closed, unlike the decline button,
    // which reports it on the tap.
    EXPECT_EQ(losses, 1);
    EXPECT_FALSE(popups.revive->gameObject()->activeSelf());
    ads->Answer(true);  // nothing was asked; nothing arrives
    EXPECT_EQ(revives, 0);
    Offer();  // the next offer does not inherit the last one's ending
    RunAnimation();
    Tap(popups.revive->watchAdButton);
    ads->Answer(true);
    RunAnimation();
    EXPECT_EQ(revives, 1);
    EXPECT_EQ(losses, 1);
}

TEST_F(PopupReviveTest, LevelOnItsLastLifeOpensTheOfferThroughTheHub) {
    // The hub wired itself to the level at start; declining loses the level once.
    ASSERT_TRUE(level->openPopupRevive);
    while (data->GetCurrentLife() > 1) ASSERT_TRUE(data->LostLife());
    // The loop above spends lives until one is left, since the offer is expected on the last life.
    ASSERT_EQ(data->GetCurrentLife(), 1);
    level->BallDie(true);
    EXPECT_TRUE(popups.revive->IsShowing());
    RunAnimation();
    Run(PopupRevive::kDeclineDelaySeconds + 0.1f);
    Tap(popups.revive->closeButton);
    // The failure is logged once and the menu is loaded once, so the death and the decline do not
    // each end the level.
    EXPECT_EQ(Count("level_fail level=lv_8"), 1);
    EXPECT_EQ(menuLoads, 1);
}

}  // namespace
}  // namespace ingame
