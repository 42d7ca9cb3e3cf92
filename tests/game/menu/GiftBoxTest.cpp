// The gift box and the lottery on a fake clock, built as the menu builds them and driven through
// their buttons, with videos that wait for the test.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/data/CatalogueStore.h"
#include "game/data/SkinData.h"
#include "game/menu/ChestItem.h"
#include "game/menu/GiftItem.h"
#include "game/menu/GiftPopupsLayout.h"
#include "game/menu/PopupGift.h"
#include "game/menu/PopupLottery.h"
#include "game/menu/PopupMenuController.h"
#include "game/menu/PopupReceiveSkin.h"
#include "game/services/AdManager.h"
#include "game/services/PopupController.h"
#include "tests/game/PopupLayoutChecks.h"
#include "tests/game/menu/HeldVideos.h"
#include "tests/game/menu/MenuFixture.h"

namespace rb::game::test {
namespace {

// Adds the gift box and the lottery to the menu fixture. Videos stay pending until a test calls
// Watch, so a test can change things while one plays, and the wall clock moves separately from the
// engine's frames.
class GiftBoxTest : public HeldVideosFixture {
protected:
    void SetUp() override {
        // The base comes first, because it provides the hub, the layer and the engine used here.
        HeldVideosFixture::SetUp();
        hub->popupGift = gift = BuildPopupGift(layer.root);
        hub->popupLottery = lottery = BuildPopupLottery(layer.root);
        engine.RunFrames(1);
    }
    // Asks about the whole hierarchy, so a button that is itself active counts as hidden while its
    // popup is closed. A button that no longer exists counts as hidden too.
    static bool Shown(const WeakRef<Button>& b) { return b.Get() && b->gameObject()->activeInHierarchy(); }
    GiftItem& Door(size_t j) { return *gift->giftItems.at(j); }
    ChestItem& Chest(size_t j) { return *lottery->chestList.at(j); }
    // Owns every skin the gift box could offer but `keep`.
    void OwnAllBut(const std::set<std::string>& keep) {
        // Unlocking adds up and nothing is taken back, so a later call with a smaller set owns
        // more.
        for (const std::string& name : SkinData::Instance()->GetAllSkinName())
            if (!keep.contains(name)) manager->UnlockSkin(name);
        manager->SetSkin("classic");
    }
    // Opens the box on a stored list of doors.
    void OpenWith(std::vector<std::string> list, int32_t progress) {
        manager->GetGiftList();
        manager->SetGiftList(std::move(list));
        manager->SetRefreshTime();
        // List and progress are stored before the popup opens, so the doors are built from them.
        manager->SetAdProgressCount(progress);
        ASSERT_TRUE(hub->OpenPopupGift());
        Run(0.6);
    }
    std::string PremiumSkin(size_t i = 0) { return SkinData::Instance()->GetAllPremiumSkin().at(i).skinName; }
    // Leaves out classic, which is worn from the start and so is no prize to claim.
    std::string NormalSkin(size_t i = 0) {
        std::vector<std::string> names;
        for (const SkinInfo& s : SkinData::Instance()->GetNormalSkin())
            if (s.skinName != "classic") names.push_back(s.skinName);
        return names.at(i);
    }

    PopupGift* gift = nullptr;
    PopupLottery* lottery = nullptr;
};

TEST_F(GiftBoxTest, AFirstOpeningDrawsFiveLockedSkinsAndOpensTheDoorsOneByOne) {
    ASSERT_TRUE(hub->OpenPopupGift());
    const auto& list = manager->GetGiftList();
    // Stops here if the count is off, as the loop below asks for a door for each entry.
    ASSERT_EQ(list.size(), 5u);
    EXPECT_EQ(std::set<std::string>(list.begin(), list.end()).size(), 5u) << "five different skins";
    int premium = 0;
    for (size_t j = 0; j < list.size(); ++j) {
        EXPECT_FALSE(manager->IsSkinUnlock(list[j])) << list[j];
        EXPECT_EQ(Door(j).item(), list[j]);
        const bool isPremium = SkinData::Instance()->IsSkinPremium(list[j]);
        premium += isPremium;
        EXPECT_EQ(Door(j).unlockValue, isPremium ? 12 : 6) << list[j];
    }
    EXPECT_GE(premium, 1);
    EXPECT_LE(premium, 2);
    EXPECT_TRUE(Shown(gift->refreshButton)) << "a new box is two days old: the free redraw is due";
    EXPECT_FALSE(Shown(gift->refreshAdButton));

    Run(0.9);
    for (size_t j = 0; j < 5; ++j) EXPECT_TRUE(Door(j).doorShown()) << "door " << j << " before the first second";
    // InQuad from -1 to 4 over 3 s after the delay: door 0 starts at 2.3 s, door 4 at 4 s, and
    // each takes a second to roll up.
    Run(2.6);
    // It is now 3.5 s. The ease -1 + 5 * (t / 3)^2 reaches 0 at t = 1.34; with 1 s of delay and 1
    // s of rolling, door 0 is up at 3.34 s. Door 4 does not start before 4 s.
    EXPECT_FALSE(Door(0).doorShown()) << "the first door has rolled up";
    EXPECT_TRUE(Door(4).doorShown()) << "the last door is still shut";
    // Brings the time to 5.5 s, past the 5 s at which the last door is up.
    Run(2.0);
    for (size_t j = 0; j < 5; ++j) EXPECT_FALSE(Door(j).doorShown()) << "door " << j;
}

TEST_F(GiftBoxTest, OnlyADoorWhosePriceIsReachedClaimsAndTheClaimSpendsItsPrice) {
    const std::string normal = NormalSkin(), premium = PremiumSkin();
    // A progress of 7 lies between the two prices, 6 for the normal skin and 12 for the premium
    // one, so one door can be claimed and the other cannot.
    OpenWith({normal, premium}, 7);
    EXPECT_EQ(Door(0).numberText->text, "7/6");
    EXPECT_EQ(Door(1).numberText->text, "7/12");
    EXPECT_TRUE(Shown(Door(0).claimButton));
    EXPECT_FALSE(Shown(Door(0).watchAdButton));
    EXPECT_FALSE(Shown(Door(1).claimButton));
    EXPECT_TRUE(Shown(Door(1).watchAdButton));
    for (size_t j = 2; j < 5; ++j) EXPECT_FALSE(Door(j).gameObject()->activeSelf()) << "door " << j << " has no skin";

    Door(0).claimButton->Press();
    // 7 - 6 = 1: the claim takes the price and leaves the rest.
    EXPECT_EQ(manager->GetAdProgress(), 1);
    EXPECT_TRUE(manager->IsSkinUnlock(normal));
    EXPECT_EQ(manager->GetCurrentSkin(), normal) << "a claimed skin is worn";
    EXPECT_TRUE(hub->popupReceiveSkin->IsShowing()) << "the celebration";
    EXPECT_TRUE(Door(0).claimedObj->activeSelf());
    EXPECT_EQ(Door(1).numberText->text, "1/12") << "every door shows the progress left";

    // A claim button left up by an older state re-checks before it spends.
    manager->SetAdProgressCount(11);
    // Setting the progress does not redraw a door by itself, so the test asks for it.
    Door(1).UpdateValue();
    ASSERT_FALSE(Shown(Door(1).claimButton));
    // Calls Claim directly, past the hidden button: 11 is one short of 12, so nothing may be
    // spent.
    Door(1).Claim();
    EXPECT_EQ(manager->GetAdProgress(), 11);
    EXPECT_FALSE(manager->IsSkinUnlock(premium));
    // Here 11 would cover the price of 6, so ownership is all that stops a second payment.
    Door(0).Claim();  // owned already
    EXPECT_EQ(manager->GetAdProgress(), 11);
}

TEST_F(GiftBoxTest, AVideoAddsOneToTheProgressThereIsWhenItEnds) {
    const std::string a = NormalSkin(0), b = NormalSkin(1);
    OpenWith({a, b}, 6);
    // The video for the second door starts, the first door is claimed while it plays.
    manager->SetAdProgressCount(5);
    // At 5 of 6 the door is one short and offers its video.
    Door(1).UpdateValue();
    Door(1).watchAdButton->Press();
    ASSERT_TRUE(videos->pending);
    manager->SetAdProgressCount(6);
    Door(0).UpdateValue();
    // The claim spends all 6 while the video is still pending, so the progress the video started
    // from is out of date.
    Door(0).claimButton->Press();
    ASSERT_EQ(manager->GetAdProgress(), 0);
    videos->Watch();
    EXPECT_EQ(manager->GetAdProgress(), 1) << "not the 5 + 1 read when the video started";
    EXPECT_EQ(Door(1).numberText->text, "1/6");

    // Closed before it ends: the view still pays.
    Door(1).watchAdButton->Press();
    gift->Close();
    videos->Watch();
    Run(0.6);
    EXPECT_EQ(manager->GetAdProgress(), 2);
    // The celebration is the one opened by claiming the first door.
    EXPECT_EQ(layer.controller->StackCount(), 1) << "only the celebration is left; the box stays shut";
}

TEST_F(GiftBoxTest, WithEverySkinOwnedTheBoxShowsNoDoorAndKeepsTheProgress) {
    OwnAllBut({});
    // Called before the progress is set, and its result is not used.
    manager->GetGiftList();
    manager->SetAdProgressCount(4);
    ASSERT_TRUE(hub->OpenPopupGift());
    Run(0.6);
    for (size_t j = 0; j < 5; ++j) EXPECT_FALSE(Door(j).gameObject()->activeSelf()) << "door " << j;
    EXPECT_EQ(manager->GetAdProgress(), 4);
    gift->refreshButton->Press();  // the free redraw finds nothing either
    EXPECT_EQ(manager->GetAdProgress(), 4);
    // An empty draw still uses up the free redraw, so the button cannot be pressed again and
    // again.
    EXPECT_FALSE(manager->CanRefresh()) << "the redraw was used";
    gift->backButton->Press();
    Run(0.6);
    EXPECT_FALSE(gift->IsShowing());
    EXPECT_EQ(Stored().giftData->adProgress, 4);
}

TEST_F(GiftBoxTest, TheFreeRedrawComesBackADayLaterAndAPaidRedrawRestartsTheDay) {
    ASSERT_TRUE(hub->OpenPopupGift());
    Run(0.6);
    const std::vector<std::string> first = manager->GetGiftList();
    gift->refreshButton->Press();
    EXPECT_NE(manager->GetGiftList(), first) << "drawn again";
    EXPECT_FALSE(Shown(gift->refreshButton));
    ASSERT_TRUE(Shown(gift->refreshAdButton));
    // The clock gives the time left, and the frames after it let the text catch up. Running frames
    // does not move the clock, or the text would not read exactly one second under a day.
    clock->AdvanceSeconds(1);
    Run(1.1);
    EXPECT_EQ(gift->timeText->text, "Refresh in: 23:59:59");
    // Without a restart the text would now be heading for 11:59:58.
    clock->AdvanceSeconds(12 * 3600);
    gift->refreshAdButton->Press();
    videos->Watch();
    EXPECT_EQ(manager->GetGiftList().size(), 5u);
    clock->AdvanceSeconds(1);
    Run(1.1);
    EXPECT_EQ(gift->timeText->text, "Refresh in: 23:59:59") << "the paid redraw restarts the day";
    // With the one second already gone this makes 86399 of the day's 86400 seconds, so the redraw
    // must still be shut.
    clock->AdvanceSeconds(24 * 3600 - 2);
    Run(1.1);
    EXPECT_FALSE(Shown(gift->refreshButton));
    EXPECT_EQ(gift->timeText->text, "Refresh in: 00:00:01");
    clock->AdvanceSeconds(1);
    Run(1.1);
    EXPECT_TRUE(Shown(gift->refreshButton));
    EXPECT_FALSE(Shown(gift->refreshAdButton));
    EXPECT_FALSE(gift->timeText->gameObject()->activeSelf());
}

TEST_F(GiftBoxTest, TheFirstChestPaysCoinsAndTheOthersThenAskForAVideo) {
    const int32_t coins = manager->GetCurrentCoin();
    ASSERT_TRUE(hub->OpenLottery());
    Run(0.6);
    EXPECT_TRUE(SkinData::Instance()->IsSkinPremium(lottery->bestGift())) << "a premium skin is the best prize";
    const size_t chests = lottery->chestList.size();
    ASSERT_EQ(lottery->dataList.size(), chests);
    // Chest 2 rather than the first, to show that the coin prize follows the order of opening and
    // not the place of the chest.
    Chest(2).freeOpenButton->Press();
    ASSERT_TRUE(Chest(2).opened());
    ASSERT_TRUE(Chest(2).prize());
    EXPECT_TRUE(Chest(2).prize()->skinName.empty());
    EXPECT_EQ(Chest(2).prize()->coinValue, LotteryPrizes().front().coinValue) << "the first coin prize";
    for (size_t j = 0; j < chests; ++j) {
        if (j == 2) continue;
        EXPECT_FALSE(Shown(Chest(j).freeOpenButton)) << "chest " << j;
        EXPECT_TRUE(Shown(Chest(j).openByAdButton)) << "chest " << j;
    }
    // The prize is fixed as soon as the chest opens, but the coins arrive only with the reveal.
    EXPECT_EQ(manager->GetCurrentCoin(), coins) << "paid when the lid is up";
    Run(1.0);
    EXPECT_TRUE(Chest(2).revealed());
    EXPECT_EQ(manager->GetCurrentCoin(), coins + 100);
    EXPECT_EQ(Chest(2).coinValue->text, "100");

    // The rest, by video, hand out every remaining prize once, the skin among them.
    for (size_t j = 0; j < chests; ++j) {
        if (j == 2) continue;
        Chest(j).openByAdButton->Press();
        videos->Watch();
        Run(1.0);
        // The skin opens its celebration on top, which has to be closed before the next chest is
        // opened.
        if (hub->popupReceiveSkin->IsShowing()) {
            hub->popupReceiveSkin->Close();
            Run(0.6);
        }
    }
    // A prize leaves the list when its chest takes it, so an empty list means that none is left
    // over.
    EXPECT_TRUE(lottery->dataList.empty());
    EXPECT_TRUE(manager->IsSkinUnlock(lottery->bestGift()));
    EXPECT_EQ(manager->GetCurrentCoin(), coins + 100 + 200 + 300 + 500);
}

TEST_F(GiftBoxTest, TheLotteryBestPrizeFallsBackAndWithNoSkinLeftItsChestIsHidden) {
    std::set<std::string> normal;
    for (const SkinInfo& s : SkinData::Instance()->GetNormalSkin()) normal.insert(s.skinName);
    // Every premium skin is now owned, so the best prize has to come from the normal ones.
    OwnAllBut(normal);
    ASSERT_TRUE(hub->OpenLottery());
    EXPECT_TRUE(normal.contains(lottery->bestGift())) << "every premium skin owned: a coin or star skin";
    lottery->Close();
    Run(0.6);

    OwnAllBut({});
    // Taken after everything is unlocked, so any change found later comes from the lottery.
    const std::vector<std::string> owned = manager->GetUnlockedSkin();
    ASSERT_TRUE(hub->OpenLottery());
    Run(0.6);
    EXPECT_TRUE(lottery->bestGift().empty());
    EXPECT_FALSE(lottery->bestObj->activeSelf());
    const size_t shown = static_cast<size_t>(std::count_if(lottery->chestList.begin(), lottery->chestList.end(),
                                                           [](const auto& c) { return c->gameObject()->activeSelf(); }));
    EXPECT_EQ(shown, lottery->chestList.size() - 1) << "the skin's chest has nothing in it";
    // Counts from 0 to the number shown, which relies on the hidden chest being the last in the
    // list.
    for (size_t j = 0; j < shown; ++j) {
        if (j == 0) Chest(j).freeOpenButton->Press();
        else {
            Chest(j).openByAdButton->Press();
            videos->Watch();
        }
        Run(1.0);
        ASSERT_TRUE(Chest(j).prize()) << "chest " << j;
        EXPECT_GT(Chest(j).prize()->coinValue, 0) << "chest " << j;
    }
    EXPECT_EQ(manager->GetUnlockedSkin(), owned) << "no skin named \"\" was unlocked";
    EXPECT_EQ(manager->GetCurrentSkin(), "classic");
    lottery->close->Press();
    Run(0.6);
    EXPECT_FALSE(lottery->IsShowing()) << "the close button works with no skin left";
}

TEST_F(GiftBoxTest, ALidStillLiftingOrAVideoEndingAfterTheCloseHandsItsPrizeOverOnce) {
    // Running total of what the player should have. It grows as prizes are confirmed, so the test
    // does not depend on which chest holds what.
    int32_t expected = manager->GetCurrentCoin();
    // Checks that a chest has been revealed and adds its coins to the total, or checks that its
    // skin is owned. Call it once per chest, since a second call would add the same coins again.
    auto paid = [&](const ChestItem& chest) {
        ASSERT_TRUE(chest.revealed());
        const ItemData& prize = *chest.prize();
        if (prize.skinName.empty()) expected += prize.coinValue;
        else EXPECT_TRUE(manager->IsSkinUnlock(prize.skinName));
    };
    ASSERT_TRUE(hub->OpenLottery());
    Run(0.6);
    Chest(0).freeOpenButton->Press();
    Run(1.0);
    paid(Chest(0));
    EXPECT_EQ(manager->GetCurrentCoin(), expected);
    Chest(1).openByAdButton->Press();
    videos->Watch();
    // No frames run after the video, so the chest is caught between opened and revealed.
    ASSERT_TRUE(Chest(1).opened());
    EXPECT_FALSE(Chest(1).revealed()) << "its lid is lifting";
    lottery->close->Press();
    // Again no frames have run: closing has to finish the reveal and the payment at once, because
    // a closed popup has no lid animation left to wait for.
    paid(Chest(1));
    EXPECT_EQ(manager->GetCurrentCoin(), expected) << "the lid still lifting paid at the close; chest 0 paid once";
    // A second press on an already closed popup; the coin check at the end shows that it pays
    // nothing again.
    lottery->close->Press();
    // A video that ends after the close still pays, and brings nothing back.
    Chest(2).openByAdButton->Press();
    videos->Watch();
    paid(Chest(2));
    // Gives a late second payment or a reopening time to show itself before the final checks.
    Run(1.0);
    EXPECT_EQ(manager->GetCurrentCoin(), expected);
    EXPECT_FALSE(lottery->IsShowing());
    EXPECT_FALSE(lottery->gameObject()->activeSelf());
}

TEST_F(GiftBoxTest, AnEmptySkinRewardUnlocksNothingAndWearsNothing) {
    const std::vector<std::string> owned = manager->GetUnlockedSkin();
    bool completed = false;
    // The call reports that nothing was shown, yet it still runs the callback, and does so before
    // it returns. A caller that waits for the callback would otherwise hang.
    EXPECT_FALSE(hub->OpenPopupReceiveSkin("", false, [&] { completed = true; }));
    EXPECT_TRUE(completed) << "the caller hears the end of a showing that never came";
    manager->UnlockSkin("");
    EXPECT_EQ(manager->GetUnlockedSkin(), owned);
    EXPECT_EQ(manager->GetCurrentSkin(), "classic");
    EXPECT_EQ(layer.controller->StackCount(), 0);
}

TEST_F(GiftBoxTest, BothPopupsStayTidyOnTheScreenAndOnTheirPanels) {
    using namespace layout_check;
    manager->SetAdProgressCount(3);
    // The cases depend on their order: the second presses refresh on the box the first left open,
    // and the fourth opens a chest in the lottery the third left open.
    struct Case {
        const char* what;
        std::function<BasePopup*()> open;
    } cases[] = {
        {"gift box", [&] { hub->OpenPopupGift(); return static_cast<BasePopup*>(gift); }},
        {"gift box counting down", [&] { gift->refreshButton->Press(); return static_cast<BasePopup*>(gift); }},
        {"lottery", [&] { hub->OpenLottery(); return static_cast<BasePopup*>(lottery); }},
        {"lottery opened", [&] {
             Chest(0).freeOpenButton->Press();
             return static_cast<BasePopup*>(lottery);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BasePopup* popup = c.open();
        // The same 5.5 s after which the last of the five doors has rolled up.
        Run(5.5);  // opened, doors up, the lid lifted
        ExpectOnScreen(*popup->gameObject(), c.what);
        ExpectTidy(*popup->gameObject(), c.what, nullptr);
        if (const GameObject* container = popup->gameObject()->Find("Container")) ExpectOnPanel(*container, c.what);
        // Closes a popup only after the second case of its pair, because that case carries on from
        // the first.
        if (std::string(c.what) == "gift box counting down" || std::string(c.what) == "lottery opened") {
            popup->Close();
            Run(0.6);
        }
    }
}

}  // namespace
}  // namespace rb::game::test
