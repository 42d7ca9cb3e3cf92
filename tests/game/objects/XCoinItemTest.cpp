/*
 * Takes the coin item from pickup to resumed play: the level pauses, the bonus wheel spins, its
 * payout reaches the level's counter and a badge flies there before time runs again. The fixture
 * adds sounds, a badge slot and the item to the popup fixture's scene, so the test can call the
 * item directly and then step through the spin and the badge's flight, in that order. A separate
 * check ties the shipped bonus list to the wheel's slot angle.
 */
#include "game/objects/XCoinItem.h"

#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/ui/UiImage.h"
#include "game/data/CatalogueStore.h"
#include "game/services/Sfx.h"
#include "game/services/SoundInGameManager.h"
#include "tests/game/PictureSupport.h"
#include "tests/game/level/InGamePopupsFixture.h"

namespace ingame {
namespace {

class XCoinItemTest : public InGamePopupsTest {
protected:
    void SetUp() override {
        InGamePopupsTest::SetUp();
        GameObject* model = scene->CreateObject("SfxTemplate");
        model->AddComponent<AudioSource>();
        sound->sfxTemplate = model->AddComponent<Sfx>();
        model->SetActive(false);
        cues = scene->CreateObject("SoundInGame")->AddComponent<SoundInGameManager>();
        cues->soundManager = sound;
        cues->spinSound = tick;
        badgeSlot = scene->CreateObject("XCoin", layer.root);
        badgeSlot->SetActive(false);
        level->xCoinTransform = badgeSlot;

        GameObject* go = scene->CreateObject("XCoinItem");
        go->AddComponent<CircleCollider2D>()->SetTrigger(true);
        body = scene->CreateObject("Container", go);
        item = go->AddComponent<XCoinItem>();
        item->icon = scene->CreateObject("Icon", go);
        item->container = body;
        engine.RunFrames(1);
    }
    // Counts sources whose current clip is the tick, not ticks ever started, so a clip that ended
    // before the check would be missed. Empty entries and sounds without a source are skipped.
    int TicksPlayed() const {
        int n = 0;
        for (const auto& sfx : sound->sfxList)
            if (sfx && sfx->source() && sfx->source()->playingClip() == tick) ++n;
        return n;
    }

    AudioClipRef tick = AudioClip::Silence("tick", 10.0);  // long, so every tick is still playing
    SoundInGameManager* cues = nullptr;
    GameObject* badgeSlot = nullptr;
    GameObject* body = nullptr;
    XCoinItem* item = nullptr;
};

TEST_F(XCoinItemTest, PausesTheLevelForTheWheelWhoseTicksAndBadgePlayInTheLevel) {
    ASSERT_TRUE(rb::game::test::LoadBakedAtlases());
    popups.spin->bonusData = CatalogueStore::Default().luckyBonus();  // each payout has its badge
    item->XCoin();
    EXPECT_TRUE(item->collected());
    EXPECT_FALSE(body->activeSelf());
    EXPECT_EQ(level->gameState, GameState::Pause);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_TRUE(popups.spin->IsShowing());

    // The time scale is 0 here, so the wheel has to turn on unscaled time. The extra 0.1 s carries
    // it past its stop.
    Run(PopupSpinIngame::kSpinSeconds + 0.1f);
    const int index = popups.spin->currentIndex();
    ASSERT_GE(index, 0);
    // Read back from the slot the wheel stopped on, so the checks hold for any outcome: a payout
    // of 5 expects the sprite props/x5.
    const int paid = popups.spin->itemList[static_cast<size_t>(index)]->bonusValue();
    EXPECT_EQ(level->xCoinValue, paid);
    EXPECT_GT(TicksPlayed(), 0) << "the wheel ticks with the level's own cues";
    ASSERT_TRUE(badgeSlot->activeSelf());
    GameObject* badge = badgeSlot->Find("xCoin");
    ASSERT_TRUE(badge) << "the payout's badge flies to the coin counter";
    EXPECT_EQ(badge->GetComponent<UiImage>()->spriteName, "props/x" + std::to_string(paid));
    RunAnimation();
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(level->gameState, GameState::Playing);
}

// The wheel's picture draws eight slots; the shipped catalogue must fill each with a payout.
TEST(BonusWheelCatalogue, HasOneEntryPerDrawnSlot) {
    // The cast drops any fraction, so the slot angle must divide 360 evenly: eight slots are 45
    // degrees each, and 360 / 45 gives 8.
    EXPECT_EQ(CatalogueStore::Default().luckyBonus().spinData.size(),
              static_cast<size_t>(360.0f / PopupSpinIngame::kSlotDegrees));
}

}  // namespace
}  // namespace ingame
