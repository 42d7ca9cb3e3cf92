/*
 * Follows a toast through its whole life: shown by the controller, opened with a fade, kept up for
 * a stay time, then closed without outside help. Two clocks are involved, since the opening runs
 * on real time and the stay on game time. The fixture hangs a hand-built toast under the popup
 * controller, and each test shows a message and moves time forward in steps placed just before or
 * just after an expected change of state.
 */
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "game/services/Toast.h"
#include "tests/game/services/BasePopupFixture.h"

namespace rb::game::test {
namespace {

class ToastTest : public BasePopupFixture {
protected:
    static constexpr float kStay = 1.0f;

    // The base set-up has to come first because it provides the controller that the toast is
    // parented to. The object is left inactive, so that only ShowToast can bring it up.
    void SetUp() override {
        BasePopupFixture::SetUp();
        GameObject* go = ui::CreateRect(controller->gameObject(), "Toast", {}, {600, 100});
        go->AddComponent<Canvas>();
        go->AddComponent<CanvasGroup>();
        label = ui::CreateText(go, "Description", {}, {560, 80}, "as authored");
        toast = go->AddComponent<Toast>();
        toast->descriptionTxt = label;
        toast->stayDuration = kStay;
        toast->displayType = PopupDisplayType::FadeIn;
        go->SetActive(false);
        controller->toast = toast;
    }
    bool Up() const { return toast->gameObject()->activeSelf(); }

    Toast* toast = nullptr;
    Text* label = nullptr;
};

TEST_F(ToastTest, StaysItsTimeAfterOpeningThenClosesByItself) {
    controller->ShowToast("Not enough Coin");
    EXPECT_TRUE(Up());
    EXPECT_EQ(label->text, "Not enough Coin");
    // Stops 0.1 s before the stay is over; the 0.2 s step below then lands 0.1 s beyond it.
    Run(BasePopup::DURATION + kStay - 0.1f);
    EXPECT_EQ(toast->state(), BasePopup::State::Open) << "the stay time counts from the end of the opening";
    Run(0.2f);
    EXPECT_EQ(toast->state(), BasePopup::State::Closing);
    RunAnimation();
    EXPECT_FALSE(Up());
    EXPECT_EQ(controller->StackCount(), 0);
}

TEST_F(ToastTest, ASecondMessageReplacesTheTextReplaysTheOpeningAndRestartsTheStay) {
    controller->ShowToast("Not enough Coin");
    Run(BasePopup::DURATION + kStay - 0.2f);  // 0.2 s before it would close
    controller->ShowToast("Not enough Star");
    EXPECT_EQ(label->text, "Not enough Star");
    EXPECT_EQ(toast->state(), BasePopup::State::Opening);
    EXPECT_NEAR(toast->gameObject()->GetComponent<CanvasGroup>()->alpha, 0.0f, 1e-4f) << "the fade starts over";
    EXPECT_EQ(controller->StackCount(), 1) << "one toast, one entry";

    // Only 0.2 s of the first stay were left, so a timer surviving from the first message would
    // have closed the toast by now.
    Run(0.4f);  // the first message's stay would have ended here
    EXPECT_EQ(toast->state(), BasePopup::State::Opening);
    // Together with the 0.4 s above this makes DURATION + 0.9 s since the second message, 0.1 s
    // short of its own close.
    Run(BasePopup::DURATION - 0.4f + kStay - 0.1f);
    EXPECT_EQ(toast->state(), BasePopup::State::Open);
    Run(0.2f + BasePopup::DURATION + 0.05f);
    EXPECT_FALSE(Up());
    EXPECT_EQ(shade->sortingOrder, 0);
}

TEST_F(ToastTest, APausedGameKeepsTheToastUp) {
    Time::SetTimeScale(0.0f);
    controller->ShowToast("Ads is still coming. Please try again later.");
    RunAnimation();
    EXPECT_EQ(toast->state(), BasePopup::State::Open) << "the opening runs on real time";
    Run(5.0f);
    EXPECT_EQ(toast->state(), BasePopup::State::Open) << "the stay runs on game time";
    Time::SetTimeScale(1.0f);
    // The opening finished while the game was paused, so the stay alone is left to run, and none
    // of the five paused seconds counted towards it.
    Run(kStay + 0.05f);
    EXPECT_EQ(toast->state(), BasePopup::State::Closing);
}

TEST_F(ToastTest, ClosedByHandBeforeItsStayEndsItStaysClosed) {
    controller->ShowToast("Not enough Coin");
    RunAnimation();
    toast->Close();
    RunAnimation();
    EXPECT_FALSE(Up());
    // Runs past the moment when the stay would have ended, so a timer left over from the closed
    // toast would show itself here.
    Run(kStay + 1.0f);
    EXPECT_FALSE(Up());
    EXPECT_EQ(toast->state(), BasePopup::State::Hidden);
}

}  // namespace
}  // namespace rb::game::test
