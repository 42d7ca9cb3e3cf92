// The shop, its skin boards and the special offer, built as the menu builds them over an
// in-memory save on a fake clock, driven through their buttons and held videos.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/data/DataKeys.h"
#include "game/data/ShopData.h"
#include "game/data/SkinData.h"
#include "game/menu/PopupMenuController.h"
#include "game/menu/PopupReceiveSkin.h"
#include "game/menu/PopupShop.h"
#include "game/menu/PopupSpecialOffer.h"
#include "game/menu/ShopBoard.h"
#include "game/menu/ShopItem.h"
#include "game/menu/ShopPopupsLayout.h"
#include "game/menu/SkinBoards.h"
#include "game/menu/SkinItem.h"
#include "game/services/PopupController.h"
#include "tests/game/menu/HeldVideos.h"
#include "tests/game/PopupLayoutChecks.h"

namespace rb::game::test {
namespace {

// Looks at the whole chain of parents, so a button on a tab that is not open counts as hidden, and
// so does a dead reference.
bool Shown(const WeakRef<Button>& b) { return b.Get() && b->gameObject()->activeInHierarchy(); }
bool Shown(const WeakRef<GameObject>& g) { return g.Get() && g->activeInHierarchy(); }

// Puts the shop and the offer under one layer and hooks them into the hub, which opens them as the
// menu would. The manager reads prices and rewards from the fixture's own catalogue, so a test can
// change a row before opening a popup.
class ShopTest : public HeldVideosFixture {
protected:
    void SetUp() override {
        HeldVideosFixture::SetUp();
        hub->popupShop = shop = BuildPopupShop(layer.root);
        hub->popupSpecialOffer = offer = BuildPopupSpecialOffer(layer.root);
        // A copy, so that changed rows do not leak into the shared ShopData instance and from
        // there into other tests.
        catalogue.shopItemsAndroid = ShopData::Instance()->shopItemsAndroid;
        manager->shopData = &catalogue;
        engine.RunFrames(1);
    }
    void OpenShop() {
        ASSERT_TRUE(hub->OpenPopupShop());
        // Long enough for the opening animation to end, so the presses that follow meet a popup at
        // rest.
        Run(0.6);
    }
    // Selecting a tab that is already selected is no change. Tests that need a board to read the
    // save again therefore go to another tab first and then come back.
    void OpenTab(const WeakRef<Toggle>& tab) {
        tab->SetIsOn(true);
        engine.RunFrames(1);
    }
    // The tab is held as a more general type. The cast must succeed, since its result is
    // dereferenced straight away.
    CoinSkinBoard& Coins() {
        OpenTab(shop->coinToggle);
        return *dynamic_cast<CoinSkinBoard*>(shop->coinTab.Get());
    }
    // Lists the owned skins in catalogue order. A skin that is merely tried or opened by a
    // subscription is not in it, as it was never unlocked.
    std::vector<std::string> Owned(LocationType board) {
        std::vector<std::string> out;
        for (const auto& s : SkinData::Instance()->GetSkinByLocation(board))
            if (manager->IsSkinUnlock(s.skinName)) out.push_back(s.skinName);
        return out;
    }
    // Finds an entry by its id and not by its position; null when the shop has none.
    ShopItem* Entry(ShopId id) {
        for (const auto& e : shop->shopTab->shopItemList)
            if (e && e->shopId == id) return e.Get();
        return nullptr;
    }
    // The pointer leads into the catalogue's vector, so it must be fetched again after rows have
    // been erased or the list assigned anew.
    ShopItemData* Row(ShopId id) {
        for (auto& r : catalogue.shopItemsAndroid)
            if (r.id == id) return &r;
        return nullptr;
    }
    // Pressing only asks for the video, which is held until Watch ends it. Tests that look at the
    // state in between make the two calls themselves.
    void WatchFor(const WeakRef<Button>& button) {
        button->Press();
        videos->Watch();
    }

    PopupShop* shop = nullptr;
    PopupSpecialOffer* offer = nullptr;
    ShopData catalogue;
};

// ---------------------------------------------------------------- skin boards

TEST_F(ShopTest, APaidRollDrawsAtRandomOwnsTheSkinBeforeItMovesAndLandsOnIt) {
    // Collects the distinct winners over the six seeds for the check at the end.
    std::set<std::string> outcomes;
    for (uint64_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        SCOPED_TRACE(seed);
        // A new save each time, so every roll is over the same seven locked skins.
        store = std::make_shared<platform::KeyValueStore>("");
        // The manager is replaced after the store, so that it loads the empty save and not the one
        // from the last seed.
        manager = MakeManager(store);
        manager->LoadUserData();
        Random::Generator().Seed(seed);
        OpenShop();
        CoinSkinBoard& board = Coins();
        // The price rises with the number of skins already bought with coins, so it is asked for
        // with this save's count.
        const int32_t price = SkinData::Instance()->NextCoinSkinPrice(manager->GetCountSkinBuyByCoin());
        // UpdateCoin takes a change, not a balance. Adding the difference makes the balance
        // exactly the price, which is why it must be 0 after the roll.
        manager->UpdateCoin(price - manager->GetCurrentCoin());
        const auto before = Owned(LocationType::Coin);
        board.unlockButton->Press();
        // Paid, counted and owned before the highlight moves: leaving now loses nothing.
        EXPECT_EQ(manager->GetCurrentCoin(), 0);
        const auto after = Owned(LocationType::Coin);
        ASSERT_EQ(after.size(), before.size() + 1);
        std::string won;
        // The size check above leaves exactly one name that is in the new list and not in the old
        // one.
        for (const auto& s : after)
            if (std::find(before.begin(), before.end(), s) == before.end()) won = s;
        // Reads the saved data back, so a skin that was put on in memory alone would fail here.
        EXPECT_EQ(Stored().currentSkin, won) << "worn, and saved";
        EXPECT_TRUE(board.rolling());
        EXPECT_FALSE(shop->closeButton->interactable) << "a roll keeps the player on its board";
        EXPECT_FALSE(shop->shopToggle->interactable);
        EXPECT_FALSE(Shown(board.unlockButton)) << "nothing to press while it rolls";
        // The extra 0.2 seconds let the roll finish whatever the frame steps add up to.
        Run(SkinBoard::kRollSeconds + 0.2);
        EXPECT_FALSE(board.rolling());
        ASSERT_TRUE(board.skinSelected);
        EXPECT_EQ(board.skinSelected->GetSkinName(), won) << "the highlight lands on the skin drawn";
        EXPECT_TRUE(shop->closeButton->interactable);
        EXPECT_TRUE(hub->popupReceiveSkin->IsShowing());
        EXPECT_EQ(hub->popupReceiveSkin->currentSkin(), won);
        outcomes.insert(won);
        // The receive popup has to be dismissed before the shop is closed, so that the next seed
        // starts with both out of the way.
        hub->popupReceiveSkin->Continue();
        Run(0.6);
        EXPECT_TRUE(Shown(board.skinSelected->usingObj)) << "the new skin is marked in use";
        shop->Close();
        Run(0.6);
    }
    // Six rolls over the same locked skins would give one single name if the number of locked
    // skins decided the winner.
    EXPECT_GE(outcomes.size(), 3u) << "the outcome is drawn, not fixed by the number of locked skins";
}

TEST_F(ShopTest, PaymentsNeedThePriceAndALockedSkinLeft) {
    OpenShop();
    CoinSkinBoard& board = Coins();
    const SkinData& skins = *SkinData::Instance();
    EXPECT_EQ(board.valueText->text, std::to_string(skins.baseCoinValue));
    // The balance starts at 0, so this leaves it one coin below the price.
    manager->UpdateCoin(skins.baseCoinValue - 1);
    board.unlockButton->Press();
    EXPECT_EQ(manager->GetCurrentCoin(), skins.baseCoinValue - 1) << "one coin short spends nothing";
    EXPECT_EQ(manager->GetCountSkinBuyByCoin(), 0);

    // The last locked skin: unlocked at once, no popup, the shop can close at once.
    const auto coinSkins = skins.GetSkinByLocation(LocationType::Coin);
    // Leaves the last skin locked. Writing i + 1 < size also copes with an empty list, where
    // size() - 1 would wrap round to a huge number.
    for (size_t i = 0; i + 1 < coinSkins.size(); ++i) manager->UnlockSkin(coinSkins[i].skinName);
    // Puts another skin on, so that the check on the worn skin below can pass only through the
    // purchase.
    manager->SetSkin("classic");
    // The board was opened before those unlocks; leaving the tab and returning makes it look at
    // the save again.
    OpenTab(shop->shopToggle);
    Coins();
    // The one missing coin. The direct unlocks above do not count as purchases, so the price is
    // still the base value.
    manager->UpdateCoin(1);
    board.unlockButton->Press();
    EXPECT_TRUE(manager->IsSkinUnlock(coinSkins.back().skinName));
    EXPECT_EQ(manager->GetCurrentSkin(), coinSkins.back().skinName);
    EXPECT_FALSE(board.rolling());
    EXPECT_TRUE(shop->closeButton->interactable);
    EXPECT_FALSE(hub->popupReceiveSkin->IsShowing());
    // One purchase has been counted by now, so the price is the base value plus one increase.
    EXPECT_EQ(board.valueText->text, std::to_string(skins.baseCoinValue + skins.increaseCoinValue))
        << "the next skin costs one increase more";

    // Every skin owned: no coins are taken for nothing.
    manager->UpdateCoin(10000);
    const int32_t coins = manager->GetCurrentCoin();
    OpenTab(shop->shopToggle);
    Coins();
    ASSERT_TRUE(board.skinSelected) << "the board opens on the worn skin";
    EXPECT_EQ(board.skinSelected->GetSkinName(), coinSkins.back().skinName);
    EXPECT_TRUE(Shown(board.selected));
    // Called directly and not through the button, so that the method itself has to refuse when
    // nothing is left to unlock.
    board.Unlock();
    EXPECT_EQ(manager->GetCurrentCoin(), coins);
    // Still the one purchase from before: the refused call is not counted either.
    EXPECT_EQ(manager->GetCountSkinBuyByCoin(), 1);
}

TEST_F(ShopTest, StarsPayLikeCoins) {
    OpenShop();
    OpenTab(shop->starToggle);
    // The star tab is reached like the coin tab, and again the cast must succeed because its
    // result is dereferenced.
    auto& board = *dynamic_cast<StarSkinBoard*>(shop->starTab.Get());
    const SkinData& skins = *SkinData::Instance();
    manager->SetLevelStars(1, 3);
    board.unlockButton->Press();
    EXPECT_EQ(manager->GetCurrentStars(), 3) << "three stars are not enough";
    // Adds three stars a level until the price is covered, whatever the price is. The sum can
    // overshoot by one or two, so the check below subtracts the price instead of expecting 0.
    for (int32_t level = 2; manager->GetCurrentStars() < skins.baseStarValue; ++level) manager->SetLevelStars(level, 3);
    const int32_t stars = manager->GetCurrentStars();
    board.unlockButton->Press();
    EXPECT_EQ(manager->GetCurrentStars(), stars - skins.baseStarValue);
    EXPECT_EQ(Owned(LocationType::Star).size(), 1u);
}

TEST_F(ShopTest, APremiumSubscriptionOpensEverySkinUntilItLapses) {
    // Set before the shop opens, because the board looks at the subscription when its tab is
    // shown.
    manager->SetInSubscription(true);
    OpenShop();
    OpenTab(shop->premiumToggle);
    auto* board = dynamic_cast<PremiumSkinBoard*>(shop->premiumTab.Get());
    EXPECT_TRUE(board->forceOpen);
    // With forceOpen the locks disappear although no skin has been added to the unlocked list.
    for (const auto& item : board->skinItemList) EXPECT_FALSE(Shown(item->locked)) << item->GetSkinName();
    board->skinItemList[1]->SetSelected();
    // An open skin offers select in place of try; without the pass it is the other way round, as
    // checked further down.
    ASSERT_TRUE(Shown(board->selectButton));
    EXPECT_FALSE(Shown(board->trySkinButton));
    board->selectButton->Press();
    const std::string worn = board->skinItemList[1]->GetSkinName();
    EXPECT_EQ(manager->GetCurrentSkin(), worn);
    EXPECT_TRUE(Shown(board->selected));

    manager->SetInSubscription(false);
    // The board notices the lapse when it is shown again, hence the way through another tab.
    OpenTab(shop->shopToggle);
    OpenTab(shop->premiumToggle);
    EXPECT_FALSE(board->forceOpen);
    for (const auto& item : board->skinItemList) EXPECT_TRUE(Shown(item->locked)) << item->GetSkinName();
    board->skinItemList[0]->SetSelected();
    EXPECT_FALSE(Shown(board->selectButton)) << "a lapsed pass equips nothing";
    EXPECT_TRUE(Shown(board->trySkinButton));
    // The lapsed skin is not the player's: remote values put the default skin back on.
    manager->defaultSkin = "classic";
    // Checks the worn skin against the unlocked list. The premium skin was worn through the pass
    // and never unlocked, so it is replaced by the default.
    manager->RemoteConfigLoaded();
    EXPECT_EQ(manager->GetCurrentSkin(), "classic");
}

TEST_F(ShopTest, ATryByVideoIsWornUntilASkinIsEquipped) {
    OpenShop();
    CoinSkinBoard& board = Coins();
    SkinItem* tried = board.skinSelected.Get();
    ASSERT_TRUE(tried);
    ASSERT_TRUE(Shown(board.viewAdButton));
    board.viewAdButton->Press();
    EXPECT_EQ(manager->GetCurrentSkin(), "classic") << "nothing before the video ends";
    videos->Watch();
    EXPECT_EQ(manager->GetCurrentSkin(), tried->GetSkinName());
    // A try changes the worn skin and leaves the unlocked list alone, so the skin still has to be
    // bought or earned.
    EXPECT_FALSE(manager->IsSkinUnlock(tried->GetSkinName()));
    EXPECT_TRUE(Shown(board.selected));
    EXPECT_TRUE(Shown(tried->usingObj));
    // The video has nothing more to give while the tried skin is already on.
    EXPECT_FALSE(Shown(board.viewAdButton));
}

TEST_F(ShopTest, RescueSkinsTellTheirLevelAndUnlockForAVideo) {
    ReachLevel(6);
    OpenShop();
    OpenTab(shop->rescueToggle);
    auto* board = dynamic_cast<RescueSkinBoard*>(shop->rescueTab.Get());
    // At level 6 the rescue levels 2 and 5 are behind the player, so their hint is empty, while 8
    // and 12 are still ahead and are named. The video button is offered in both situations.
    struct Case {
        size_t item;
        std::string hint;
    } cases[] = {{0, ""}, {1, ""}, {2, "Unlock at Level 8"}, {5, "Unlock at Level 12"}};  // levels 2, 5, 8, 12
    for (const Case& c : cases) {
        board->skinItemList[c.item]->SetSelected();
        EXPECT_EQ(board->unlockText->text, c.hint) << board->skinItemList[c.item]->GetSkinName();
        EXPECT_TRUE(Shown(board->unlockButton));
        EXPECT_FALSE(Shown(board->selectButton));
    }
    board->skinItemList[2]->SetSelected();
    board->unlockButton->Press();
    // The reward has to be tied to the skin selected at the press. Here item 2 is paid for while
    // item 0 is selected when the video ends.
    board->skinItemList[0]->SetSelected();  // the player looks elsewhere while the video plays
    videos->Watch();
    EXPECT_TRUE(manager->IsSkinUnlock("pirate")) << "the video pays for the skin it was watched for";
    EXPECT_FALSE(manager->IsSkinUnlock("ninja"));
    EXPECT_TRUE(hub->popupReceiveSkin->IsShowing());
    hub->popupReceiveSkin->Continue();
    Run(0.6);
    // The selection returns to the skin just won, although the player had moved to another item.
    EXPECT_EQ(board->skinSelected->GetSkinName(), "pirate");
    EXPECT_FALSE(Shown(board->unlockButton));
    EXPECT_EQ(board->unlockText->text, "");
}

// ---------------------------------------------------------------- shop entries

TEST_F(ShopTest, AnEntryIsGrantedWhenItsCountReachesItsValueAndOnlyTheNoAdsEntrySwitchesAdsOff) {
    // Changed before the shop opens, so that the entry shows the new count from the start.
    Row(ShopId::coin)->adValue = 3;
    OpenShop();
    ShopItem* coins = Entry(ShopId::coin);
    ASSERT_TRUE(coins);
    EXPECT_EQ(coins->price->text, "0/3");
    coins->buyButton->Press();
    shop->Close();  // the video ends after the shop has gone: the watch still counts
    videos->Watch();
    Run(0.6);
    OpenShop();
    EXPECT_EQ(coins->price->text, "1/3");
    // With a value of 3 the count runs 1/3, 2/3, and the third video grants the coins and starts
    // over at 0/3. Nothing is paid out on the way.
    WatchFor(coins->buyButton);
    EXPECT_EQ(coins->price->text, "2/3");
    EXPECT_EQ(manager->GetCurrentCoin(), 0);
    WatchFor(coins->buyButton);
    EXPECT_EQ(manager->GetCurrentCoin(), Row(ShopId::coin)->reward.coinValue);
    EXPECT_EQ(coins->price->text, "0/3");
    EXPECT_FALSE(manager->IsPurchaseBlockAd()) << "coins are not a no-ads purchase";
    EXPECT_FALSE(Shown(Entry(ShopId::ad)->purchased));

    ShopItem* noAds = Entry(ShopId::ad);
    // Watches as many videos as the row asks for, so the test holds for whatever value the
    // catalogue has.
    for (int i = 0; i < Row(ShopId::ad)->adValue; ++i) WatchFor(noAds->buyButton);
    EXPECT_TRUE(manager->IsPurchaseBlockAd());
    EXPECT_TRUE(Shown(noAds->purchased));
    // Unlike the coins, which can be earned again, this entry is spent after one purchase.
    EXPECT_FALSE(noAds->buyButton->interactable);
}

TEST_F(ShopTest, AValueThatDropsRemotelyGrantsWhatWasAlreadyWatched) {
    const std::string key = keys::ShopAdKey(ShopId::life);
    // Counts four videos in the save before the shop is opened at all.
    for (int i = 0; i < 4; ++i) manager->ViewAd(key);
    Row(ShopId::life)->adValue = 3;
    OpenShop();
    // The count has to be compared as "at least", not "equal": 4 has already gone past 3, and no
    // further video is there to trigger the grant.
    EXPECT_TRUE(manager->IsInfinityLife()) << "four watched, three asked: granted when the shop shows it";
    // The count goes back to 0; the surplus 4 - 3 = 1 is not carried over to the next round.
    EXPECT_EQ(manager->GetAdValue(key), 0);
    EXPECT_EQ(Entry(ShopId::life)->price->text, "0/3");
}

TEST_F(ShopTest, AnEntryWithNoUsableRowIsHidden) {
    // Each change spoils the coin row in its own way: one removes it, the other leaves it with a
    // value that no count of videos can make sense of.
    struct Case {
        const char* what;
        std::function<void(ShopData&)> change;
    } cases[] = {
        {"no row", [](ShopData& d) { std::erase_if(d.shopItemsAndroid, [](auto& r) { return r.id == ShopId::coin; }); }},
        {"a value of 0", [](ShopData& d) { d.shopItemsAndroid[0].adValue = 0; }},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case, since the one before has erased or altered a row.
        catalogue.shopItemsAndroid = ShopData::Instance()->shopItemsAndroid;
        // The second case changes the row at index 0, so the coin entry has to be there.
        ASSERT_EQ(catalogue.shopItemsAndroid[0].id, ShopId::coin);
        c.change(catalogue);
        OpenShop();
        ShopItem* coins = Entry(ShopId::coin);
        EXPECT_FALSE(coins->offered()) << c.what;
        EXPECT_FALSE(coins->gameObject()->activeSelf()) << c.what;
        // One bad row must not take the other entries down with it.
        EXPECT_TRUE(Entry(ShopId::life)->gameObject()->activeInHierarchy()) << c.what;
        // Presses the hidden button all the same: no video may be asked for that could end in a
        // grant.
        coins->buyButton->Press();
        videos->Watch();
        EXPECT_EQ(manager->GetCurrentCoin(), 0) << c.what;
        shop->Close();
        Run(0.6);
    }
}

// ---------------------------------------------------------------- special offer

TEST_F(ShopTest, TheOfferRunsThreeDaysAndClosesItselfWhenTimeRunsOut) {
    // Three days are 259200 seconds and this moves the clock by 259190.
    clock->AdvanceSeconds(2 * 86400 + 23 * 3600 + 59 * 60 + 50);  // day 3, ten seconds left
    ASSERT_TRUE(manager->IsBuySpecialOfferAvailable());
    ASSERT_TRUE(hub->OpenPopupSpecialOffer());
    Run(0.1);
    EXPECT_EQ(offer->timeText->text, "00:00:10");
    // The close button comes with a delay: it is still hidden after 0.1 seconds and there after
    // 2.3.
    EXPECT_FALSE(Shown(offer->closeButton));
    Run(2.2);
    EXPECT_TRUE(Shown(offer->closeButton));
    // Clock and frames move separately: the clock sets the time left, and the frames let the popup
    // notice it. Nine of the ten seconds pass here, so the offer must still be showing.
    for (int s = 0; s < 9; ++s) {
        clock->AdvanceSeconds(1);
        Run(1);
    }
    EXPECT_TRUE(offer->IsShowing());
    // One second was left, so 1.5 goes half a second past the end.
    clock->AdvanceSeconds(1.5);  // day 4
    Run(1.2);
    EXPECT_FALSE(manager->IsBuySpecialOfferAvailable());
    EXPECT_FALSE(offer->IsShowing());
}

TEST_F(ShopTest, TheOfferGrantsItsCoinsAndSkinOnceAndLeavesOnce) {
    ShopItemData* row = Row(ShopId::special_offer);
    row->adValue = 2;
    int closes = 0;
    ASSERT_TRUE(hub->OpenPopupSpecialOffer());
    // Counts the exits, because two things can end this popup: the count-down and the grant.
    offer->closeAction += [&closes] { ++closes; };
    Run(0.6);
    WatchFor(offer->viewAdButton);
    EXPECT_EQ(offer->valueAdText->text, "1/2");
    // The last video ends after the count-down closed the popup.
    offer->viewAdButton->Press();
    // The time runs out while the second video is still playing, so the popup closes at 1/2 with a
    // press outstanding.
    clock->AdvanceSeconds(3 * 86400);
    Run(1.2);
    ASSERT_FALSE(offer->IsShowing());
    EXPECT_EQ(closes, 1);
    // The video was started in time, so it still counts: it makes 2 of 2 and pays out although the
    // offer has closed.
    videos->Watch();
    Run(0.6);
    EXPECT_EQ(closes, 1) << "one exit only";
    EXPECT_EQ(manager->GetCurrentCoin(), row->reward.coinValue);
    EXPECT_TRUE(manager->IsSkinUnlock(row->reward.skinName));
    EXPECT_EQ(manager->GetCurrentSkin(), row->reward.skinName);
    EXPECT_TRUE(manager->IsPurchaseBlockAd()) << "the catalogue says the offer removes ads";
    EXPECT_TRUE(hub->popupReceiveSkin->IsShowing());
    // Taken: never again.
    EXPECT_FALSE(manager->IsBuySpecialOfferAvailable());
    // Goes past the hub, which would no longer open the offer, to show that the popup itself does
    // not pay twice.
    offer->Initialized();
    offer->Watch();
    videos->Watch();
    EXPECT_EQ(manager->GetCurrentCoin(), row->reward.coinValue);
}

TEST_F(ShopTest, AnOfferWithNoSkinPaysItsCoinsAndLeavesTheBallAsItWas) {
    ShopItemData* row = Row(ShopId::special_offer);
    // A single video completes the offer, so the grant follows directly from the one watch below.
    row->adValue = 1;
    row->reward.skinName.clear();
    // Declared with plain auto, so it is a copy that the grant cannot change and the two lists can
    // be compared afterwards.
    const auto owned = manager->GetUnlockedSkin();
    ASSERT_TRUE(hub->OpenPopupSpecialOffer());
    Run(0.6);
    WatchFor(offer->viewAdButton);
    EXPECT_EQ(manager->GetCurrentCoin(), row->reward.coinValue);
    EXPECT_EQ(manager->GetUnlockedSkin(), owned) << "no empty name in the unlocked list";
    EXPECT_EQ(manager->GetCurrentSkin(), "classic");
    EXPECT_FALSE(hub->popupReceiveSkin->IsShowing());
    manager->UnlockSkin("");
    EXPECT_EQ(Stored().currentSkin, "classic");
}

// ---------------------------------------------------------------- layout

TEST_F(ShopTest, EveryTabAndTheOfferStayTidyOnTheScreenAndOnTheirPanels) {
    using namespace layout_check;
    manager->SetInSubscription(false);
    OpenShop();
    struct Case {
        const char* what;
        WeakRef<Toggle> tab;
    } cases[] = {{"shop", shop->shopToggle},   {"premium", shop->premiumToggle}, {"rescue", shop->rescueToggle},
                 {"coins", shop->coinToggle}, {"stars", shop->starToggle}};
    // Each tab is laid out in turn and given half a second to settle before its positions are
    // measured.
    for (const Case& c : cases) {
        OpenTab(c.tab);
        Run(0.5);
        ExpectOnScreen(*shop->gameObject(), c.what);
        ExpectTidy(*shop->gameObject(), c.what, nullptr);
        ExpectOnPanel(*shop->container, c.what);
    }
    // The shop is closed first, so that the offer is measured on its own.
    shop->Close();
    Run(0.6);
    ASSERT_TRUE(hub->OpenPopupSpecialOffer());
    Run(2.5);  // its close button has come
    ExpectOnScreen(*offer->gameObject(), "offer");
    ExpectTidy(*offer->gameObject(), "offer", nullptr);
    ExpectOnPanel(*offer->container, "offer");
}

// ---------------------------------------------------------------- the worn skin across launches

TEST_F(ShopTest, RemoteValuesPutTheDefaultSkinOnOnlyWhenItIsNewOrTheWornSkinIsNotOwned) {
    // The default goes on in two situations: the player does not own it yet, even if the worn skin
    // is owned, or the worn skin is not owned. With lime worn and mint already owned neither
    // holds, so lime stays.
    struct Case {
        const char* what;
        bool ownsDefault;
        std::string worn;  // equipped before the remote values arrive
        std::string expected;
    } cases[] = {
        {"a chosen skin stays on", true, "lime", "lime"},
        {"a new default is put on", false, "lime", "mint"},
        {"a skin not owned is taken off", true, "tiger", "mint"},
        {"nothing worn", true, "", "mint"},
    };
    for (const Case& c : cases) {
        // Lime is owned in each case and tiger in none, which is what sets the first and third
        // cases apart.
        manager->UnlockSkin("lime");
        if (c.ownsDefault) manager->UnlockSkin("mint");
        // Comes after the unlocks, so that the skin named by the case is the last one put on.
        manager->SetSkin(c.worn);
        // Has to be in place before RemoteConfigLoaded, which acts on it.
        manager->defaultSkin = "mint";
        manager->RemoteConfigLoaded();
        EXPECT_EQ(Stored().currentSkin, c.expected) << c.what;
        // In the second case mint was not unlocked above, so the call itself must have added it.
        EXPECT_TRUE(manager->IsSkinUnlock("mint")) << c.what;
        // The next case starts from a new save.
        store = std::make_shared<platform::KeyValueStore>("");
        manager = MakeManager(store);
        manager->LoadUserData();
    }
}

}  // namespace
}  // namespace rb::game::test
