/*
 * Checks the popup stack: its sorting orders, the shade behind the top popup, the back key, and
 * the toast and no-internet entry points. The fixture supplies the controller, shade, input lock
 * and a log of popup callbacks; tests make popups, open them and read the state back. Opening and
 * closing are animated unless a popup has display type None, so tests run the animation before
 * relying on a finished close.
 */
#include "engine/core/Time.h"
#include "game/services/Toast.h"
#include "tests/game/services/BasePopupFixture.h"

namespace rb::game::test {
namespace {

using Log = std::vector<std::string>;

class PopupControllerTest : public BasePopupFixture {};

TEST_F(PopupControllerTest, StackedPopupsSortByTensWithTheShadeJustBelowTheTop) {
    BasePopup* first = MakePopup("first");
    BasePopup* second = MakePopup("second");
    BasePopup* third = MakePopup("third");
    struct Step {
        BasePopup* opened;
        int popupOrder, shadeOrder;
    } steps[] = {{first, 10, 0}, {second, 20, 10}, {third, 30, 20}};
    for (const Step& s : steps) {
        Open(s.opened);
        // Read straight after opening, before any frame, so the orders must be set at once and not
        // when the animation ends.
        EXPECT_EQ(s.opened->GetSortingOrder(), s.popupOrder);
        EXPECT_EQ(shade->sortingOrder, s.shadeOrder);
    }
    RunAnimation();
    struct Closing {
        BasePopup* closed;
        int shadeOrder;
    } closings[] = {{third, 10}, {second, 0}, {first, 0}};
    // With the third closed, the second is on top at 20 and the shade drops to 10. It rests at 0
    // both under the first popup and with an empty stack.
    for (const Closing& c : closings) {
        c.closed->Close();
        RunAnimation();
        EXPECT_EQ(shade->sortingOrder, c.shadeOrder);
    }
    EXPECT_EQ(controller->StackCount(), 0);
}

TEST_F(PopupControllerTest, ReleaseStackPopsTheTopAndNeverGoesBelowEmpty) {
    BasePopup* a = MakePopup("a", PopupDisplayType::None);
    BasePopup* b = MakePopup("b", PopupDisplayType::None);
    Open(a);
    Open(b);
    controller->ReleaseStack();
    EXPECT_EQ(controller->Top(), a);
    EXPECT_EQ(shade->sortingOrder, 0);
    controller->ReleaseStack();
    // A third release for two popups: the stack is already empty, and the count must stay at 0.
    controller->ReleaseStack();
    EXPECT_EQ(controller->StackCount(), 0);
    EXPECT_EQ(shade->sortingOrder, 0);
}

TEST_F(PopupControllerTest, BackKeyWithNoPopupOnlyReleasesTheLock) {
    BasePopup* idle = MakePopup("idle");
    // The lock is switched on by hand so that its release by the back key can be seen.
    lock->SetEnabled(true);
    TapBack();
    EXPECT_FALSE(LockOn());
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(idle->gameObject()->activeSelf());
}

TEST_F(PopupControllerTest, BackKeyClosesOnlyTheTopPopup) {
    BasePopup* lower = MakePopup("lower");
    BasePopup* upper = MakePopup("upper");
    Open(lower);
    Open(upper);
    RunAnimation();
    // Drops the callbacks logged while opening, so the comparisons below see just the closes.
    log.clear();
    lock->SetEnabled(true);

    TapBack();
    RunAnimation();
    EXPECT_EQ(log, (Log{"upper close", "upper closeComplete"}));
    EXPECT_EQ(controller->Top(), lower);
    EXPECT_EQ(lower->state(), BasePopup::State::Open);
    EXPECT_TRUE(LockOn()) << "with a popup to close, the lock is left alone";

    TapBack();
    RunAnimation();
    EXPECT_EQ(log, (Log{"upper close", "upper closeComplete", "lower close", "lower closeComplete"}));
    EXPECT_EQ(controller->StackCount(), 0);
}

TEST_F(PopupControllerTest, BackKeyIsReadOnReleaseNotPress) {
    BasePopup* p = MakePopup("p", PopupDisplayType::None);
    Open(p);
    input.KeyDown(Key::Escape);
    // Holding the key for several frames must not close anything.
    engine.RunFrames(3);
    EXPECT_EQ(p->state(), BasePopup::State::Open);
    input.KeyUp(Key::Escape);
    engine.RunFrames(1);
    // One frame is enough here because a popup of display type None closes without an animation.
    EXPECT_EQ(p->state(), BasePopup::State::Hidden);
}

TEST_F(PopupControllerTest, ShowingAPopupThatIsUpMovesItToTheTopOnce) {
    BasePopup* a = MakePopup("a");
    BasePopup* b = MakePopup("b");
    Open(a);
    Open(b);
    RunAnimation();
    // The stack was a at 10 and b at 20. Opening a again must move its entry and not add a second
    // one, or the count would be 3 and closing a would leave a stale entry behind.
    Open(a);
    EXPECT_EQ(controller->StackCount(), 2);
    EXPECT_EQ(controller->Top(), a);
    EXPECT_EQ(a->GetSortingOrder(), 20);
    EXPECT_EQ(b->GetSortingOrder(), 10) << "b closes ranks below it";
    EXPECT_EQ(shade->sortingOrder, 10);
    RunAnimation();
    a->Close();
    RunAnimation();
    EXPECT_EQ(controller->Top(), b);
    EXPECT_EQ(shade->sortingOrder, 0) << "b sorts at 10, the shade beneath it";
    b->Close();
    RunAnimation();
    EXPECT_EQ(controller->StackCount(), 0);
}

TEST_F(PopupControllerTest, NewestControllerWinsAndTheEarlierObjectGoes) {
    // A weak reference, because the controller's object is destroyed during the test and a plain
    // pointer could not be tested afterwards.
    WeakRef<GameObject> earlier(controller->gameObject());
    Canvas* canvas = ui::CreateCanvas(scene, "NewPopupCanvas");
    auto* newer = canvas->gameObject()->AddComponent<PopupController>();
    engine.RunFrames(1);
    EXPECT_EQ(PopupController::Instance(), newer);
    EXPECT_FALSE(earlier);
    EXPECT_EQ(scene.Find("PopupCanvas"), nullptr);
}

TEST_F(PopupControllerTest, ToastAndNoInternetAreShownThroughTheController) {
    // Neither set: nothing happens.
    controller->ShowToast("Not enough Coin");
    controller->ShowNoInternet();
    EXPECT_EQ(controller->StackCount(), 0);

    BasePopup* noInternet = MakePopup("noInternet");
    int prepared = 0;
    controller->noInternet = noInternet;
    // The handler checks the order of steps: a subscriber can fill in the popup while it is still
    // inactive, and the controller activates it afterwards.
    controller->noInternetInit += [&] {
        EXPECT_FALSE(noInternet->gameObject()->activeSelf()) << "prepared before it is activated";
        ++prepared;
    };
    controller->ShowNoInternet();
    EXPECT_EQ(prepared, 1);
    EXPECT_TRUE(noInternet->gameObject()->activeSelf());
    EXPECT_EQ(controller->Top(), noInternet);
}

}  // namespace
}  // namespace rb::game::test
