// The gift box, lucky wheel, special offer and daily gift windows on a fake clock.
#include <gtest/gtest.h>

#include "GameDataFixture.h"

namespace rb::game::test {
namespace {

using TimeWindows = GameDataFixture;
constexpr double kHour = 3600.0;

TEST_F(TimeWindows, ANewGiftBoxCanBeRefreshedAtOnceThenOncePerDay) {
    manager->LoadUserData();
    EXPECT_FALSE(manager->CanRefresh());  // no gift box yet
    // Reading the list has a side effect: it makes the missing box. That is why CanRefresh turns
    // from false to true between the checks on either side, and why these lines can't be
    // reordered.
    EXPECT_TRUE(manager->GetGiftList().empty());
    EXPECT_TRUE(manager->CanRefresh());
    EXPECT_EQ(manager->GetRefreshTime().ToIsoString(), "2025-12-30T00:00:00.0000000Z");
    manager->SetGiftList({"lime", "ocean"});
    manager->SetRefreshTime();
    EXPECT_FALSE(manager->CanRefresh());
    // The limit is inclusive: after 86,399 seconds the box is still closed to refreshing, and one
    // second later, at exactly 24 hours, it opens.
    clock->AdvanceSeconds(24 * kHour - 1);
    EXPECT_FALSE(manager->CanRefresh());
    clock->AdvanceSeconds(1);
    EXPECT_TRUE(manager->CanRefresh());
    // A list that is still full is not remade.
    EXPECT_EQ(manager->GetGiftList(), (std::vector<std::string>{"lime", "ocean"}));
    manager->SetAdProgressCount(2);
    UserData saved = Stored();
    ASSERT_TRUE(saved.giftData);
    EXPECT_EQ(saved.giftData->adProgress, 2);
    EXPECT_EQ(saved.giftData->skinList.size(), 2u);
}

TEST_F(TimeWindows, GiftBoxOperationsBeforeTheBoxExistsMakeItInsteadOfFailing) {
    manager->LoadUserData();
    EXPECT_EQ(manager->GetAdProgress(), 0);
    // No GetGiftList call comes before this, so the stored giftData has to be created by the
    // progress calls themselves.
    manager->SetAdProgressCount(1);
    EXPECT_EQ(Stored().giftData->adProgress, 1);
}

TEST_F(TimeWindows, FreeSpinWaitsTheCooldownOnTheUtcClock) {
    // 10:00 local, two hours ahead of UTC.
    clock->SetOffsetMinutes(120);
    // The base is a whole number of days since the epoch, so adding eight hours gives 08:00 UTC.
    // With the 120 minute offset, a stamp taken from local time would show hour 10 and fail the
    // check below.
    clock->SetUtcMs(1'767'225'600'000 + static_cast<int64_t>(8 * kHour * 1000));
    manager->LoadUserData();
    EXPECT_TRUE(manager->IsFirstSpin());
    EXPECT_TRUE(manager->IsSpinAvailable());
    manager->Spin();
    EXPECT_EQ(manager->GetLastSpinTime().Hour(), 8) << "stamped in UTC";
    EXPECT_FALSE(manager->IsFirstSpin());
    struct Step {
        double advanceSeconds;
        bool available;
    } steps[] = {{0, false}, {4 * kHour, false}, {4 * kHour - 1, false}, {1, true}};
    for (const Step& s : steps) {
        clock->AdvanceSeconds(s.advanceSeconds);
        EXPECT_EQ(manager->IsSpinAvailable(), s.available) << DateTime::Now().ToIsoString();
    }
    // Eight hours have passed, so raising the cooldown to 12 closes the spin again. Availability
    // is worked out from the last spin and the current setting, not from a deadline fixed when
    // spinning.
    manager->freeSpinCooldownHours = 12;
    EXPECT_FALSE(manager->IsSpinAvailable());
    EXPECT_FALSE(Stored().lastSpinTime == DateTime::MinValue());
}

TEST_F(TimeWindows, SpecialOfferLastsThreeDaysFromTheRecordsCreation) {
    manager->LoadUserData();
    // 2 * 24 + 23 is 71 hours, which leaves one of the 72. At exactly 72 the offer is already
    // closed with zero time left.
    clock->AdvanceSeconds((2 * 24 + 23) * kHour);
    EXPECT_TRUE(manager->IsBuySpecialOfferAvailable());
    EXPECT_DOUBLE_EQ(manager->GetSpecialOfferRemainTime().TotalHours(), 1.0);
    clock->AdvanceSeconds(kHour);
    EXPECT_FALSE(manager->IsBuySpecialOfferAvailable());
    EXPECT_DOUBLE_EQ(manager->GetSpecialOfferRemainTime().TotalHours(), 0.0);
    clock->AdvanceSeconds(1);
    // The remaining time isn't clamped at zero. Code that displays it has to check availability
    // first or cope with a negative span.
    EXPECT_LT(manager->GetSpecialOfferRemainTime().Ticks(), 0);
}

TEST_F(TimeWindows, ATakenSpecialOfferIsGoneAtOnce) {
    manager->LoadUserData();
    EXPECT_TRUE(manager->IsBuySpecialOfferAvailable());
    manager->SetBuySpecialOffer();
    EXPECT_FALSE(manager->IsBuySpecialOfferAvailable());
    EXPECT_TRUE(Stored().trigger.at("special_offer"));
}

TEST_F(TimeWindows, DailyGiftRunsSixDaysThenSwitchesOff) {
    manager->LoadUserData();
    EXPECT_TRUE(manager->IsDailyEnable());
    for (int day = 1; day <= 6; ++day) {
        EXPECT_EQ(manager->GetDailyIndex(), day);
        clock->AdvanceSeconds(24 * kHour);
        // Even days pass true and odd days false, so both kinds of claim are covered in one run.
        manager->ClaimDailyReward(DailyGiftItem{}, day % 2 == 0);
        EXPECT_EQ(manager->GetLastClaimedTime(), DateTime::UtcNow());
        EXPECT_EQ(manager->IsDailyEnable(), true) << day;
        // Claiming and moving on are separate steps. The claim stamps the time and leaves the gift
        // enabled, even on day 6; only after the sixth call here is the index 7 and the daily gift
        // off.
        manager->SetNextDailyGift();
    }
    EXPECT_EQ(manager->GetDailyIndex(), 7);
    EXPECT_FALSE(manager->IsDailyEnable());
    UserData saved = Stored();
    EXPECT_EQ(saved.dailyData.dayClaimed, (std::vector<int32_t>{1, 2, 3, 4, 5, 6}));
    EXPECT_FALSE(saved.dailyData.enableDaily);
}

}  // namespace
}  // namespace rb::game::test
