// The menu's timed rewards on a fake clock: the lucky wheel, the double reward and the daily gift,
// built as the menu builds them and driven through their buttons.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/core/DateTime.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/data/CatalogueStore.h"
#include "game/menu/DailyComponent.h"
#include "game/menu/PopupDailyGift.h"
#include "game/menu/PopupLuckySpin.h"
#include "game/menu/PopupMenuController.h"
#include "game/menu/PopupReceiveSkin.h"
#include "game/menu/PopupViewAdToDoubleValue.h"
#include "game/menu/RewardPopupsLayout.h"
#include "game/menu/SpinItem.h"
#include "game/menu/WheelSpin.h"
#include "game/services/AdManager.h"
#include "game/services/IAdClient.h"
#include "game/services/PopupController.h"
#include "tests/game/menu/HeldVideos.h"
#include "tests/game/menu/MenuFixture.h"

namespace rb::game::test {
namespace {

// The spin tests subtract two of these readings and expect 3600 degrees or more, so the angle has
// to come back unwrapped, not folded into one turn.
float Angle(const WeakRef<GameObject>& g) { return g->transform().LocalEulerAngles().z; }
// The slot's angle on screen, in [0, 360).
float OnScreen(float wheelDegrees, int index) {
    // fmod keeps the sign of its first operand, and a wheel that has spun stands at a negative
    // angle. With a sum of -3577.5 the remainder is -337.5, and adding 360 gives 22.5.
    float a = std::fmod(wheelDegrees + wheel::SlotAngle(index), 360.0f);
    return a < 0 ? a + 360.0f : a;
}

class TimedRewardsTest : public HeldVideosFixture {
protected:
    // The base goes first because the hub, the layer and the engine used here come from it. Each
    // popup is stored twice: in the hub, which opens it, and in a plain pointer for the tests.
    void SetUp() override {
        HeldVideosFixture::SetUp();
        hub->popupLuckySpin = wheel = BuildPopupLuckySpin(layer.root);
        hub->popupDoubleReward = doubler = BuildPopupDoubleReward(layer.root);
        hub->popupDaily = daily = BuildPopupDailyGift(layer.root);
        engine.RunFrames(1);
    }
    // Moves the fake clock and lets the popups see it.
    void Wait(double seconds) {
        // The fake clock moves by this call and not by running frames, so countdowns can be
        // checked to the second. The 1.1 s of frames then gives anything that polls once a second
        // time to notice.
        clock->AdvanceSeconds(seconds);
        Run(1.1);
    }
    // A button also counts as hidden when its popup is closed, since the whole chain of parents
    // must be active.
    static bool Shown(const WeakRef<Button>& b) { return b.Get() && b->gameObject()->activeInHierarchy(); }
    // Call this once a spin has started. The extra 0.6 s is slack after the turn itself. A failed
    // ASSERT here leaves this helper but not the test that called it.
    void SpinAndLand() {
        Run(PopupLuckySpin::kSpinSeconds + 0.6);
        ASSERT_FALSE(wheel->spinning());
    }

    PopupLuckySpin* wheel = nullptr;
    PopupViewAdToDoubleValue* doubler = nullptr;
    PopupDailyGift* daily = nullptr;
};

TEST(WheelSpin, EverySpinTurnsTenWholeTurnsFromWhereItStandsAndStopsOnItsSlot) {
    // The starts cover rest, a fraction of a turn, several turns forward and a wheel that has
    // already spun: -3577.5 is 22.5 less ten turns.
    for (float start : {0.0f, 22.5f, -3577.5f, 1234.0f, 359.9f})
        for (int index = 0; index < 8; ++index) {
            const float end = wheel::LandingAngle(start, index);
            EXPECT_NEAR(OnScreen(end, index), wheel::kTopDegrees, 1e-2f) << "start " << start << ", slot " << index;
            // The angle falls as the wheel turns. The two bounds mean ten full turns plus less
            // than one more to reach the slot: from 22.5 the end lies between -3577.5 and about
            // -3937.5.
            EXPECT_GE(start - end, 3600.0f - 1e-2f);
            EXPECT_LT(start - end, 3960.0f);
        }
}

TEST_F(TimedRewardsTest, TheFirstFreeSpinLandsOnTheFirstRewardAndIsRecordedWithItsPrize) {
    ASSERT_TRUE(hub->OpenPopupSpin());
    Run(0.6);
    ASSERT_TRUE(Shown(wheel->freeSpinButton));
    EXPECT_FALSE(Shown(wheel->adSpinButton));
    wheel->freeSpinButton->Press();
    EXPECT_FALSE(Shown(wheel->freeSpinButton)) << "a second press while it turns";
    // The spin is recorded when the wheel lands, not on the press, so the first-spin flag must
    // still stand while it turns.
    EXPECT_TRUE(manager->IsFirstSpin()) << "recorded before its prize was handed out";
    SpinAndLand();
    const auto& slots = CatalogueStore::Default().luckySpin().spinData;
    // Stops the test on a negative index, which the cast below would turn into a huge one.
    ASSERT_GE(wheel->lastIndex(), 0);
    EXPECT_TRUE(slots[static_cast<size_t>(wheel->lastIndex())].isFirstReward);
    EXPECT_NEAR(OnScreen(Angle(wheel->rollObj), wheel->lastIndex()), 90.0f, 0.05f);
    // Ten turns of 360 degrees pass 80 steps of 45, so 60 leaves slack for the count.
    EXPECT_GE(wheel->ticks(), 60) << "about a tick every 45 degrees of ten turns";
    EXPECT_FALSE(manager->IsFirstSpin());
    EXPECT_FALSE(manager->IsSpinAvailable());
    EXPECT_TRUE(hub->popupReceiveSkin->IsShowing()) << "the first reward is a skin, earned there";
    // One second into an eight hour cooldown leaves 07:59:59. The next wait brings the total to
    // eight hours and a second, just past its end.
    Wait(1);
    EXPECT_EQ(wheel->timeRemain->text, "07:59:59");
    ASSERT_TRUE(Shown(wheel->adSpinButton));
    Wait(8 * 3600);
    EXPECT_TRUE(Shown(wheel->freeSpinButton)) << "the free spin is back after the cooldown";
}

TEST_F(TimedRewardsTest, SpinsByVideoStartWhereTheLastStoppedAndAreNotRecorded) {
    manager->Spin();  // the free spin is cooling down
    ASSERT_TRUE(hub->OpenPopupSpin());
    Run(0.6);
    float before = Angle(wheel->rollObj);
    // The second pass matters most: it starts from the angle where the first one stopped, so a
    // wheel reset to zero between spins would fail the turn check.
    for (int spin = 0; spin < 2; ++spin) {
        SCOPED_TRACE(spin);
        ASSERT_TRUE(Shown(wheel->adSpinButton));
        wheel->adSpinButton->Press();
        EXPECT_FALSE(wheel->spinning()) << "no spin before the video is watched";
        videos->Watch();
        ASSERT_TRUE(wheel->spinning());
        SpinAndLand();
        const float after = Angle(wheel->rollObj);
        EXPECT_NEAR(OnScreen(after, wheel->lastIndex()), 90.0f, 0.05f);
        EXPECT_GE(before - after, 3600.0f - 0.1f) << "at least ten whole turns from where it stood";
        before = after;
        // Take the prize and come back to the wheel.
        if (doubler->IsShowing()) {
            // The refusal button appears 2 s after the popup opens, so pressing it sooner would
            // not work.
            Run(2.1);
            doubler->noThanks->Press();
        }
        // The slot is not fixed in this test, so the prize may open either popup and both ways
        // back to the wheel are handled.
        if (hub->popupReceiveSkin->IsShowing()) hub->popupReceiveSkin->Close();
        Run(0.6);
    }
    EXPECT_FALSE(manager->IsSpinAvailable());
}

TEST_F(TimedRewardsTest, WithEverySkinOwnedTheSkinSlotPaysCoinsAndTheCatalogueIsUntouched) {
    // The skins are unlocked after the popup was built but before it opens, so the slots must
    // reflect what is owned at opening time.
    for (const SkinInfo& s : CatalogueStore::Default().skins().GetNormalSkin()) manager->UnlockSkin(s.skinName);
    // Taken by value, so a later change to the catalogue would differ from this copy.
    const auto catalogue = CatalogueStore::Default().luckySpin().spinData;
    ASSERT_TRUE(hub->OpenPopupSpin());
    for (size_t i = 0; i < catalogue.size(); ++i) {
        const SpinItem* item = wheel->itemList[i].Get();
        ASSERT_TRUE(item);
        if (catalogue[i].isSkin) {
            EXPECT_TRUE(item->data().itemData.skinName.empty());
            EXPECT_EQ(item->data().itemData.coinValue, PopupLuckySpin::kNoSkinLeftCoins);
        }
    }
    // Changing the popup's own data must leave the catalogue equal to the copy taken above.
    wheel->data.spinData[3].itemData.skinName.clear();
    for (size_t i = 0; i < catalogue.size(); ++i)
        EXPECT_EQ(CatalogueStore::Default().luckySpin().spinData[i].itemData.skinName, catalogue[i].itemData.skinName);
}

TEST_F(TimedRewardsTest, AWheelWithNoFirstRewardSlotStillLandsOnAPaidSlot) {
    // The first free spin looks for a slot with this flag. With none set it must still choose a
    // valid index from 0 to 7.
    for (auto& slot : wheel->data.spinData) slot.isFirstReward = false;
    ASSERT_TRUE(hub->OpenPopupSpin());
    Run(0.6);
    wheel->freeSpinButton->Press();
    SpinAndLand();
    ASSERT_GE(wheel->lastIndex(), 0);
    EXPECT_LT(wheel->lastIndex(), 8);
    EXPECT_NEAR(OnScreen(Angle(wheel->rollObj), wheel->lastIndex()), 90.0f, 0.05f);
}

TEST_F(TimedRewardsTest, TheSpinCooldownIsUtcAndARemoteZeroIsClamped) {
    manager->Spin();
    clock->SetOffsetMinutes(-10 * 60);  // the player flies ten hours west
    EXPECT_FALSE(manager->IsSpinAvailable()) << "a time zone change gave a spin";
    // The spin was just used, so a cooldown of zero taken literally would offer another at once.
    // This check and the one after 3601 s show that the clamped value is above zero and no more
    // than about an hour.
    manager->freeSpinCooldownHours = 0;
    EXPECT_FALSE(manager->IsSpinAvailable()) << "a cooldown of 0 from remote values";
    clock->AdvanceSeconds(3601);
    EXPECT_TRUE(manager->IsSpinAvailable());
}

TEST_F(TimedRewardsTest, TheDoubleRewardPaysOnceWhicheverExitComesFirst) {
    // The coins field is the expected change in the balance: 100 for a refusal, 200 for a watched
    // video. In the late case the video starts, the refusal pays 100, and the video's end must add
    // nothing.
    struct Case {
        const char* name;
        bool watchFirst, lateVideo;
        int coins;
    } cases[] = {{"declined", false, false, 100}, {"watched", true, false, 200}, {"declined, then a late video", false, true, 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Read again in each case, because the coins from earlier cases stay in the balance.
        const int before = manager->GetCurrentCoin();
        ASSERT_TRUE(hub->OpenPopupDoubleReward(ItemData{100, 0, {}}));
        Run(0.6);
        if (c.watchFirst) {
            doubler->watchAd->Press();
            videos->Watch();
        } else {
            EXPECT_FALSE(Shown(doubler->noThanks)) << "no thanks waits 2 s";
            Run(2);
            if (c.lateVideo) doubler->watchAd->Press();
            ASSERT_TRUE(Shown(doubler->noThanks));
            doubler->noThanks->Press();
            if (c.lateVideo) videos->Watch();
        }
        EXPECT_EQ(manager->GetCurrentCoin() - before, c.coins);
        Run(0.6);
    }
}

TEST_F(TimedRewardsTest, ADayIsClaimedOnceAndTheNextBecomesTodayAtTheUtcBoundaryWithoutReopening) {
    clock->SetOffsetMinutes(14 * 60);  // far from UTC: the boundary is still UTC midnight
    // The clock is set before the user data is loaded, so the calendar counts from this date.
    clock->SetUtcMs(1'767'225'600'000 + 23LL * 3600 * 1000);  // 2026-01-01 23:00 UTC
    manager->LoadUserData();
    ASSERT_TRUE(hub->OpenPopupDailyGift());
    Run(0.6);
    DailyComponent* day1 = daily->_listDay[0].Get();
    ASSERT_TRUE(day1->today());
    ASSERT_TRUE(Shown(daily->_claimButton));
    const int coins = manager->GetCurrentCoin();
    daily->_claimButton->Press();
    // Calls the handler directly, since the button is already hidden after the first claim.
    daily->OnClaim();  // a second tap
    EXPECT_EQ(manager->GetCurrentCoin() - coins, 200) << "day 1 pays 200 coins, once";
    EXPECT_EQ(day1->status(), DailyComponent::DailyGiftStatus::Claimed);
    EXPECT_FALSE(Shown(daily->_claimButton));
    Run(0.1);
    EXPECT_EQ(daily->_countText->text, "01:00:00") << "an hour to UTC midnight";

    Wait(3600);  // past the boundary, with the popup still open
    EXPECT_TRUE(daily->_listDay[1]->today());
    ASSERT_TRUE(Shown(daily->_claimButton));
    EXPECT_TRUE(Shown(daily->_claimX2Button));
    const int lives = manager->GetCurrentLife();
    daily->_claimX2Button->Press();
    videos->Watch();
    EXPECT_EQ(manager->GetCurrentLife() - lives, 2 * 2) << "day 2's two lives, doubled";
    // The doubled claim has used up day 2, so a plain claim after it must add neither a gift nor
    // another entry to the claimed days.
    daily->OnClaim();
    EXPECT_EQ(manager->GetClaimedDays(), (std::vector<int32_t>{1, 2}));

    // Three days back from midnight on 2 January is 30 December, earlier than the first claim.
    clock->AdvanceSeconds(-3 * 86400);  // the clock is set back
    Run(1.1);
    EXPECT_FALSE(Shown(daily->_claimButton)) << "a clock set back offers nothing";
}

TEST_F(TimedRewardsTest, PastDaysShowATickWhenClaimedAndGreyWhenMissed) {
    manager->LoadUserData();
    // The empty gift pays nothing and is there to mark the day as claimed. Two steps forward then
    // make day 3 today, with day 2 left unclaimed.
    manager->ClaimDailyReward(DailyGiftItem{}, false);  // day 1 claimed
    manager->SetNextDailyGift();
    manager->SetNextDailyGift();  // day 2 went by unclaimed
    ASSERT_TRUE(hub->OpenPopupDailyGift());
    using Status = DailyComponent::DailyGiftStatus;
    EXPECT_EQ(daily->_listDay[0]->status(), Status::Claimed);
    EXPECT_EQ(daily->_listDay[1]->status(), Status::NotClaimed);
    EXPECT_TRUE(daily->_listDay[2]->today());
    EXPECT_TRUE(daily->_listDay[1]->grayObj->activeSelf());
    EXPECT_FALSE(daily->_listDay[0]->grayObj->activeSelf());
    EXPECT_TRUE(daily->_listDay[0]->tickObj->activeSelf());
}

TEST_F(TimedRewardsTest, TheLastDayOffersNoDoubleForItsSkinAndEndsTheCalendar) {
    manager->LoadUserData();
    // Six claims, each followed by a step, bring the calendar from day 1 to day 7, its last.
    for (int day = 1; day <= 6; ++day) {
        manager->ClaimDailyReward(DailyGiftItem{}, false);
        manager->SetNextDailyGift();
    }
    ASSERT_EQ(manager->GetDailyIndex(), 7);
    ASSERT_TRUE(hub->OpenPopupDailyGift());
    Run(0.6);
    ASSERT_TRUE(daily->_listDay[6]->today());
    EXPECT_TRUE(Shown(daily->_claimButton));
    EXPECT_FALSE(Shown(daily->_claimX2Button)) << "a skin is never doubled";
    daily->_claimButton->Press();
    EXPECT_TRUE(hub->popupReceiveSkin->IsShowing()) << "day 7's skin";
    // No day follows the seventh, so claiming it must switch the daily gift off.
    EXPECT_FALSE(manager->IsDailyEnable());
}

}  // namespace
}  // namespace rb::game::test
