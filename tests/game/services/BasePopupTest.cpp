/*
 * Takes popups through opening, closing and destruction by running engine frames, then checks
 * their look, the order of their callbacks and the controller's stack. Popups come from the
 * fixture inactive, and its Open activates them before calling Show. All popups of a test write to
 * one shared log, so comparing the whole log also catches callbacks that should not have fired.
 * Timing is measured in frames of 1/60 s against BasePopup::DURATION, with a few frames of slack
 * on either side of the end.
 */
#include <set>

#include "engine/core/Time.h"
#include "tests/game/services/BasePopupFixture.h"

namespace rb::game::test {
namespace {

using Log = std::vector<std::string>;

class BasePopupTest : public BasePopupFixture {};

// What a player sees of the popup's root: scale, place and alpha.
struct Look {
    Vector3 scale;
    Vector3 position;
    float alpha;
};
// Reads local values, so positions are relative to the popup's parent. The popup must have a
// CanvasGroup, which MakePopup adds.
Look LookOf(BasePopup* p) {
    return {p->transform().LocalScale(), p->transform().LocalPosition(), p->gameObject()->GetComponent<CanvasGroup>()->alpha};
}
void ExpectNear(Vector3 a, Vector3 b, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, 1e-3f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-3f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-3f) << what;
}

struct AnimationCase {
    PopupDisplayType type;
    Look start;  // right after Show, and after the close
    Look open;   // once the opening has ended
};

// The controller is 1000 x 500: slides start 100 beyond its width or height.
const AnimationCase kAnimations[] = {
    {PopupDisplayType::Zoom, {{0, 0, 0}, {0, 0, 0}, 1}, {{1, 1, 1}, {0, 0, 0}, 1}},
    {PopupDisplayType::LeftToRight, {{1, 1, 1}, {-1100, 0, 0}, 1}, {{1, 1, 1}, {0, 0, 0}, 1}},
    {PopupDisplayType::RightToLeft, {{1, 1, 1}, {1100, 0, 0}, 1}, {{1, 1, 1}, {0, 0, 0}, 1}},
    {PopupDisplayType::UptoBottom, {{1, 1, 1}, {0, 600, 0}, 1}, {{1, 1, 1}, {0, 0, 0}, 1}},
    {PopupDisplayType::BottomToUp, {{1, 1, 1}, {0, -600, 0}, 1}, {{1, 1, 1}, {0, 0, 0}, 1}},
    {PopupDisplayType::FadeIn, {{1, 1, 1}, {0, 0, 0}, 0}, {{1, 1, 1}, {0, 0, 0}, 1}},
};

// With the time scale at zero, an animation driven by game time would never move. Passing
// therefore requires the popup to animate on unscaled time.
TEST_F(BasePopupTest, EveryAnimationRunsItsCourseInOrderWhileThePauseHoldsTime) {
    for (const AnimationCase& c : kAnimations) {
        std::string name = "type " + std::to_string(static_cast<int>(c.type));
        SCOPED_TRACE(name);
        // The log belongs to the fixture and would otherwise still hold the previous case's
        // callbacks.
        log.clear();
        BasePopup* p = MakePopup("p", c.type);
        Time::SetTimeScale(0.0f);
        // Switched on by hand, so that finding it off later shows the finished opening released
        // it.
        lock->SetEnabled(true);
        double gameTime = Time::time();

        Open(p);
        Look start = LookOf(p);
        ExpectNear(start.scale, c.start.scale, "scale at show");
        ExpectNear(start.position, c.start.position, "position at show");
        EXPECT_NEAR(start.alpha, c.start.alpha, 1e-3f);
        EXPECT_EQ(log, (Log{"p open"}));

        // At 0.5 s an opening takes 30 frames. This stops about four frames short, and the six
        // frames run below carry it about two past the end.
        Run(BasePopup::DURATION - 4 * kFrame);
        EXPECT_EQ(log, (Log{"p open"})) << "the opening lasts the whole 0.5 s";
        EXPECT_TRUE(LockOn()) << "the lock holds until the opening ends";
        Run(6 * kFrame);
        EXPECT_EQ(log, (Log{"p open", "p openComplete"}));
        EXPECT_FALSE(LockOn());
        EXPECT_EQ(p->state(), BasePopup::State::Open);
        Look open = LookOf(p);
        ExpectNear(open.scale, c.open.scale, "scale when open");
        ExpectNear(open.position, c.open.position, "position when open");
        EXPECT_NEAR(open.alpha, c.open.alpha, 1e-3f);

        p->Close();
        // No frame has run since Close, so the close callback must fire within the call itself.
        EXPECT_EQ(log.back(), "p close");
        Run(BasePopup::DURATION - 4 * kFrame);
        EXPECT_TRUE(p->gameObject()->activeSelf()) << "still closing";
        Run(6 * kFrame);
        EXPECT_EQ(log, (Log{"p open", "p openComplete", "p close", "p closeComplete"}));
        EXPECT_FALSE(p->gameObject()->activeSelf());
        EXPECT_EQ(controller->StackCount(), 0);
        // The popup is inactive but not destroyed, so its final look can still be read. It must
        // have returned to where the opening began.
        Look closed = LookOf(p);
        ExpectNear(closed.scale, c.start.scale, "scale when closed");
        ExpectNear(closed.position, c.start.position, "position when closed");
        EXPECT_NEAR(closed.alpha, c.start.alpha, 1e-3f);
        EXPECT_DOUBLE_EQ(Time::time(), gameTime) << "no game time passed";

        // The time scale is static state, so it is restored for the next case. The checks in this
        // loop are EXPECTs, which do not return early, so this line is reached even after a failed
        // one. The frame after Destroy lets the removal take effect.
        Time::SetTimeScale(1.0f);
        Destroy(p->gameObject());
        engine.RunFrames(1);
    }
}

TEST_F(BasePopupTest, NoneOpensAndClosesAtOnceAndNeverCompletesItsOpening) {
    BasePopup* p = MakePopup("p", PopupDisplayType::None);
    lock->SetEnabled(true);
    // A scale that no animation starts or ends with, so any write to the root by Show would be
    // seen.
    p->transform().SetLocalScale({0.5f, 0.5f, 1});
    Open(p);
    EXPECT_EQ(p->state(), BasePopup::State::Open);
    EXPECT_EQ(p->GetSortingOrder(), 10);
    Run(2.0f);
    EXPECT_EQ(log, (Log{"p open"}));
    EXPECT_TRUE(LockOn()) << "only a finished animation releases the lock";
    EXPECT_EQ(p->transform().LocalScale(), (Vector3{0.5f, 0.5f, 1})) << "None leaves the root alone";

    p->Close();
    // Checked without running a frame: with no animation, both close callbacks and the
    // deactivation happen inside Close.
    EXPECT_EQ(log, (Log{"p open", "p close", "p closeComplete"}));
    EXPECT_FALSE(p->gameObject()->activeSelf());
    EXPECT_EQ(controller->StackCount(), 0);
}

TEST_F(BasePopupTest, RandomDrawsOneRealAnimationAtTheFirstOpeningAndKeepsIt) {
    std::set<PopupDisplayType> drawn;
    for (int i = 0; i < 40; ++i) {
        BasePopup* p = MakePopup("r" + std::to_string(i), PopupDisplayType::Random);
        Open(p);
        // The first Show replaces Random in displayType with the type drawn, so the field itself
        // tells what was chosen.
        PopupDisplayType first = p->displayType;
        // The range check relies on Zoom and FadeIn being the lowest and highest values among the
        // real animations.
        EXPECT_GE(static_cast<int>(first), static_cast<int>(PopupDisplayType::Zoom));
        EXPECT_LE(static_cast<int>(first), static_cast<int>(PopupDisplayType::FadeIn));
        drawn.insert(first);
        // Each round closes the popup and opens it again, so it is still open after the last round
        // and needs the extra Close below.
        for (int round = 0; round < 3; ++round) {
            RunAnimation();
            p->Close();
            RunAnimation();
            EXPECT_FALSE(p->gameObject()->activeSelf());
            Open(p);
            EXPECT_EQ(p->displayType, first) << "popup " << i << " round " << round;
        }
        p->Close();
        RunAnimation();
    }
    // If the six types are equally likely, forty draws give three or fewer different ones with a
    // chance of roughly 20 in 2^40, so a random failure is not a practical concern.
    EXPECT_GT(drawn.size(), 3u) << "forty draws from six values should not keep landing on the same few";
}

TEST_F(BasePopupTest, AReopenedPopupStartsFromTheSamePlace) {
    struct Case {
        PopupDisplayType type;
        Vector3 scale, position;
    } cases[] = {
        {PopupDisplayType::Zoom, {0, 0, 0}, {0, 0, 0}},
        {PopupDisplayType::RightToLeft, {1, 1, 1}, {1100, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        BasePopup* p = MakePopup("p", c.type);
        Open(p);
        RunAnimation();
        p->Close();
        // 0.2 s is about 12 of the closing's 30 frames, so the popup is between its two looks.
        // Showing it now must jump back to the start and not continue from there.
        Run(0.2f);  // reopened half-way through its closing
        Open(p);
        ExpectNear(p->transform().LocalScale(), c.scale, "scale");
        ExpectNear(p->transform().LocalPosition(), c.position, "position");
        RunAnimation();
        ExpectNear(p->transform().LocalPosition(), {0, 0, 0}, "open again");
        EXPECT_EQ(p->state(), BasePopup::State::Open);
        EXPECT_EQ(controller->StackCount(), 1) << "the interrupted close never reached the stack";
        // The next case expects a stack count of 1, so this popup has to be off the stack first.
        Destroy(p->gameObject());
        engine.RunFrames(1);
    }
}

// The opening is cut off at 0.2 s of 0.5 s. Its completion must be dropped for good, not delivered
// late while the popup closes.
TEST_F(BasePopupTest, ClosingDuringTheOpeningSkipsItsCompletion) {
    BasePopup* p = MakePopup("p");
    Open(p);
    Run(0.2f);
    p->Close();
    RunAnimation();
    EXPECT_EQ(log, (Log{"p open", "p close", "p closeComplete"}));
    EXPECT_FALSE(p->gameObject()->activeSelf());
}

TEST_F(BasePopupTest, CloseOnAPopupThatIsNotUpChangesNothing) {
    // Stays open throughout as a witness: a stray Close that removed the top entry, and not the
    // caller's own, would take this popup off the stack.
    BasePopup* under = MakePopup("under");
    BasePopup* p = MakePopup("p");
    Open(under);
    RunAnimation();

    p->Close();  // never shown
    Open(p);
    RunAnimation();
    p->Close();
    p->Close();  // a second tap while it closes
    RunAnimation();
    p->Close();  // already gone
    RunAnimation();

    EXPECT_EQ(log, (Log{"under open", "under openComplete", "p open", "p openComplete", "p close", "p closeComplete"}));
    EXPECT_EQ(controller->StackCount(), 1) << "the popup beneath keeps its entry";
    EXPECT_EQ(controller->Top(), under);
    EXPECT_EQ(shade->sortingOrder, 0);
}

TEST_F(BasePopupTest, ALowerPopupClosingFirstTakesItsOwnEntry) {
    BasePopup* a = MakePopup("a");
    BasePopup* b = MakePopup("b");
    Open(a);
    Open(b);
    RunAnimation();
    // The closing popup is not on top, so the controller has to find its entry and not just pop
    // the last one. The remaining popup then moves down to order 10 and the shade to 0.
    a->Close();
    RunAnimation();
    EXPECT_EQ(controller->Top(), b);
    EXPECT_EQ(controller->StackCount(), 1);
    EXPECT_EQ(b->GetSortingOrder(), 10) << "the popup above closes ranks";
    EXPECT_EQ(shade->sortingOrder, 0);
    b->Close();
    RunAnimation();
    EXPECT_EQ(controller->StackCount(), 0);
    EXPECT_EQ(shade->sortingOrder, 0);
}

// Close is never called here, so the stack has to be corrected by the destruction itself. Both
// positions are tried, since removing the lower entry also means renumbering the one above. The
// shade is at 10 with two popups open and back at 0 with one.
TEST_F(BasePopupTest, ADestroyedPopupLeavesTheStack) {
    for (bool destroyLower : {false, true}) {
        SCOPED_TRACE(destroyLower ? "lower destroyed" : "upper destroyed");
        BasePopup* a = MakePopup("a");
        BasePopup* b = MakePopup("b");
        Open(a);
        Open(b);
        EXPECT_EQ(shade->sortingOrder, 10);
        BasePopup* kept = destroyLower ? b : a;
        Destroy((destroyLower ? a : b)->gameObject());
        engine.RunFrames(1);
        EXPECT_EQ(controller->StackCount(), 1);
        EXPECT_EQ(controller->Top(), kept);
        EXPECT_EQ(kept->GetSortingOrder(), 10);
        EXPECT_EQ(shade->sortingOrder, 0);
        Destroy(kept->gameObject());
        engine.RunFrames(1);
        EXPECT_EQ(controller->StackCount(), 0);
    }
}

}  // namespace
}  // namespace rb::game::test
