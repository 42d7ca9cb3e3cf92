#include "game/level/PopupSpinIngame.h"

#include "InGamePopupsFixture.h"

namespace ingame {
namespace {

class PopupSpinIngameTest : public InGamePopupsTest {
protected:
    // As the multiplier item does: pause the level, then open the wheel.
    void OpenWheel() {
        level->Pause();
        popups.hub->OpenSpinIngame();
    }
    static float Wrap(float degrees) {
        float d = std::fmod(degrees, 360.0f);
        return d < 0 ? d + 360.0f : d;
    }
    // The angle of a slot on screen: the wheel's turn plus the slot's own place on it.
    float ScreenAngle(const SpinBonusItem& slot) const {
        return Wrap(popups.spin->rollObj->transform().LocalEulerAngles().z + slot.transform().LocalEulerAngles().z);
    }
};

TEST_F(PopupSpinIngameTest, EachOpeningBuildsEightSlotsFortyFiveDegreesApart) {
    for (int opening = 0; opening < 2; ++opening) {
        OpenWheel();
        engine.RunFrames(1);  // the slots of the previous opening are gone at the frame's end
        ASSERT_EQ(popups.spin->itemList.size(), 8u);
        EXPECT_EQ(popups.spin->rollObj->ChildCount(), 8);
        for (size_t i = 0; i < 8; ++i) {
            SpinBonusItem* slot = popups.spin->itemList[i].Get();
            ASSERT_TRUE(slot);
            EXPECT_EQ(slot->bonusValue(), static_cast<int>(i) + 2);
            EXPECT_FLOAT_EQ(slot->transform().LocalEulerAngles().z, 45.0f * static_cast<float>(i) + 67.5f);
        }
        Run(PopupSpinIngame::kSpinSeconds + 0.1f);
        RunAnimation();
    }
}

TEST_F(PopupSpinIngameTest, LandsTheDrawnSlotAtTheTopAndPaysItTwiceInOneLevel) {
    std::vector<int> landed;
    for (int opening = 0; opening < 2; ++opening) {
        SCOPED_TRACE(opening);
        OpenWheel();
        const float startAngle = popups.spin->rollObj->transform().LocalEulerAngles().z;
        EXPECT_EQ(startAngle, 0.0f) << "every spin starts from rest";
        EXPECT_EQ(Time::timeScale(), 0.0f);
        Run(PopupSpinIngame::kSpinSeconds - 0.2f);
        EXPECT_TRUE(popups.spin->IsShowing()) << "still spinning";
        Run(0.4f);
        const int index = popups.spin->currentIndex();
        ASSERT_GE(index, 0);
        ASSERT_LT(index, 8);
        SpinBonusItem* slot = popups.spin->itemList[static_cast<size_t>(index)].Get();
        EXPECT_NEAR(ScreenAngle(*slot), PopupSpinIngame::kTopDegrees, 0.01f);
        EXPECT_EQ(level->xCoinValue, slot->bonusValue());
        // Ticks are read once a frame, so at full speed some 45-degree steps share one; still
        // far more than one per turn, and never more than one per step.
        const float turned = 3600.0f - 22.5f + 45.0f * static_cast<float>(index) + startAngle;
        EXPECT_GT(popups.spin->ticks(), 40);
        EXPECT_LE(popups.spin->ticks(), static_cast<int>(turned / 45.0f));
        RunAnimation();
        EXPECT_FALSE(popups.spin->gameObject()->activeSelf());
        EXPECT_EQ(Time::timeScale(), 1.0f) << "closing the wheel resumes the level";
        EXPECT_EQ(level->gameState, GameState::Playing);
        landed.push_back(index);
    }
    EXPECT_EQ(landed.size(), 2u);
}

TEST_F(PopupSpinIngameTest, EverySlotCanBeDrawnAndEachLandsAtTheTop) {
    std::vector<bool> seen(8, false);
    for (int opening = 0; opening < 40; ++opening) {
        OpenWheel();
        Run(PopupSpinIngame::kSpinSeconds + 0.05f);
        const int index = popups.spin->currentIndex();
        seen[static_cast<size_t>(index)] = true;
        EXPECT_NEAR(ScreenAngle(*popups.spin->itemList[static_cast<size_t>(index)]), 90.0f, 0.01f);
        RunAnimation();
    }
    for (size_t i = 0; i < seen.size(); ++i) EXPECT_TRUE(seen[i]) << "slot " << i << " never drawn";
}

TEST_F(PopupSpinIngameTest, EmptyWheelPaysNothingAndLetsTheLevelGoOn) {
    popups.spin->bonusData.spinData.clear();
    OpenWheel();
    RunAnimation();
    Run(0.1f);
    EXPECT_FALSE(popups.spin->IsShowing());
    EXPECT_EQ(level->xCoinValue, 1);
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

}  // namespace
}  // namespace ingame
