/*
 * Drives taps, drags, several fingers and focus changes through a UiFixture and checks which UI
 * object gets which event, and in what order. Most tests build canvases, attach handlers that
 * append to a shared log, send pointer input and compare the log with the expected lines.
 * Positions given to the ui helpers are offsets from the centre of a 1280 by 720 screen, while
 * pointer positions count from its bottom left corner, so offset (0, 0) is touched at (640, 360).
 * A pointer id ties a Down to its later Move and Up, so a test must keep the same id for one
 * finger.
 */
#include <gtest/gtest.h>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/UiImage.h"
#include "ui/UiFixture.h"

namespace rb {
namespace {

using test::UiFixture;
using Log = std::vector<std::string>;

// Two buttons overlapping at the screen centre, each on its own canvas.
TEST(PointerRouting, TopmostCanvasTakesTheClick) {
    // One row is a pair of sortings and the name of the button that should win where the two
    // overlap.
    struct Case {
        const char* name;
        int orderA, orderB;
        const char* layerA;
        const char* layerB;
        const char* winner;
    };
    const Case cases[] = {
        {"higher order wins", 10, 0, "Default", "Default", "a"},
        {"higher order wins, other way", 0, 10, "Default", "Default", "b"},
        {"later layer beats any order", 100, -5, "Default", "Notification", "b"},
        {"same sorting: later in the tree", 3, 3, "Default", "Default", "b"},
    };
    for (const auto& c : cases) {
        UiFixture f;
        Canvas* a = ui::CreateCanvas(f.scene, "A", c.orderA, c.layerA);
        Canvas* b = ui::CreateCanvas(f.scene, "B", c.orderB, c.layerB);
        // Button a spans x 540 to 740 and b, shifted by 50, spans 590 to 790. A tap at 640 hits
        // both, so sorting decides; a tap at 560 hits a alone, which shows that the winning canvas
        // blocks just where it has something to hit.
        f.LoggingButton(a->gameObject(), "a", {0, 0}, {200, 200});
        f.LoggingButton(b->gameObject(), "b", {50, 0}, {200, 200});
        f.Tap({640, 360});
        EXPECT_EQ(f.log, (Log{std::string(c.winner) + " click"})) << c.name;
        f.log.clear();
        f.Tap({560, 360});  // only a is there
        EXPECT_EQ(f.log, (Log{"a click"})) << c.name;
    }
}

// By tree order popup2 would lie on top, as the later sibling. Giving each popup a Canvas with its
// own order reverses that.
TEST(PointerRouting, NestedCanvasWithItsOwnOrderSitsAboveItsSiblings) {
    UiFixture f;
    Canvas* root = ui::CreateCanvas(f.scene, "popups");
    GameObject* popup1 = ui::CreateRect(root->gameObject(), "popup1", {0, 0}, {400, 400});
    GameObject* popup2 = ui::CreateRect(root->gameObject(), "popup2", {0, 0}, {400, 400});
    popup1->AddComponent<Canvas>()->SetSortingOrder(20);
    popup2->AddComponent<Canvas>()->SetSortingOrder(10);
    f.LoggingButton(popup1, "first", {0, 0}, {100, 100});
    f.LoggingButton(popup2, "second", {0, 0}, {100, 100});
    f.Tap({640, 360});
    EXPECT_EQ(f.log, (Log{"first click"})) << "order 20 beats the later sibling at 10";
    auto order = f.ui().CanvasesInOrder();
    // The list runs from back to front: the root and both popups make three, and the last entry is
    // the one on top.
    ASSERT_EQ(order.size(), 3u);
    EXPECT_EQ(order.back()->gameObject(), popup1);
}

// The lock works through its full-screen image, which catches the pointer before the button
// beneath. Both ways of lifting it are tried: disabling the canvas and deactivating its object.
TEST(PointerRouting, SceneLockBlocksTouchesUntilDisabled) {
    UiFixture f;
    Canvas* hud = ui::CreateCanvas(f.scene, "hud");
    f.LoggingButton(hud->gameObject(), "pause", {0, 0}, {100, 100});
    Canvas* lock = ui::CreateCanvas(f.scene, "lock", 100);
    auto* shade = ui::CreateImage(lock->gameObject(), "shade", {0, 0}, {1280, 720}, Color::clear());
    f.Tap({640, 360});
    EXPECT_TRUE(f.log.empty()) << "a clear full-screen image still blocks";
    EXPECT_EQ(f.ui().Raycast({640, 360}), shade);
    lock->SetEnabled(false);
    f.Tap({640, 360});
    EXPECT_EQ(f.log, (Log{"pause click"}));
    f.log.clear();
    // The canvas is enabled again first, so that the inactive object alone has to account for the
    // touch getting through.
    lock->SetEnabled(true);
    lock->gameObject()->SetActive(false);
    f.Tap({640, 360});
    EXPECT_EQ(f.log, (Log{"pause click"})) << "an inactive lock object blocks nothing";
}

// Separates the two switches of a group: one that is not interactable still swallows the tap,
// while one that does not block lets it fall through to the canvas behind.
TEST(PointerRouting, CanvasGroupRules) {
    struct Case {
        const char* name;
        bool interactable, blocksRaycasts;
        Log want;
    };
    const Case cases[] = {
        {"open group", true, true, {"front click"}},
        {"not interactable: no click, and nothing behind gets it", false, true, {}},
        {"not blocking: the pointer passes to what lies beneath", true, false, {"back click"}},
    };
    for (const auto& c : cases) {
        UiFixture f;
        Canvas* back = ui::CreateCanvas(f.scene, "back", 0);
        f.LoggingButton(back->gameObject(), "back", {0, 0}, {300, 300});
        Canvas* front = ui::CreateCanvas(f.scene, "front", 1);
        GameObject* panel = ui::CreateRect(front->gameObject(), "panel", {0, 0}, {300, 300});
        auto* group = panel->AddComponent<CanvasGroup>();
        group->interactable = c.interactable;
        group->blocksRaycasts = c.blocksRaycasts;
        Button* b = f.LoggingButton(panel, "front", {0, 0}, {100, 100});
        f.Tap({640, 360});
        EXPECT_EQ(f.log, c.want) << c.name;
        // Blocking has no say in this: in the third row the front button counts as interactable
        // although the pointer passes it by.
        EXPECT_EQ(b->IsInteractable(), c.interactable) << c.name;
    }
}

// Groups combine down the tree: alphas multiply, 0.5 x 0.5 = 0.25, and one locked ancestor locks
// the button.
TEST(PointerRouting, NestedGroupCanIgnoreItsParents) {
    UiFixture f;
    Canvas* c = ui::CreateCanvas(f.scene, "c");
    GameObject* outer = ui::CreateRect(c->gameObject(), "outer", {0, 0}, {300, 300});
    auto* g1 = outer->AddComponent<CanvasGroup>();
    g1->interactable = false;
    g1->alpha = 0.5f;
    GameObject* inner = ui::CreateRect(outer, "inner", {0, 0}, {300, 300});
    auto* g2 = inner->AddComponent<CanvasGroup>();
    g2->alpha = 0.5f;
    Button* b = f.LoggingButton(inner, "b", {0, 0}, {100, 100});
    EXPECT_FALSE(b->IsInteractable());
    EXPECT_FLOAT_EQ(EvaluateGroups(b->gameObject()).alpha, 0.25f);
    // Cuts the outer group off, its lock and its alpha alike, leaving the inner 0.5. The result is
    // read without running a frame, so it has to be worked out on request.
    g2->ignoreParentGroups = true;
    EXPECT_TRUE(b->IsInteractable());
    EXPECT_FLOAT_EQ(EvaluateGroups(b->gameObject()).alpha, 0.5f);
}

// A click needs the press and the release on one button. Button a spans x 390 to 490 and b spans
// 790 to 890, so 640 lies in the gap between them.
TEST(PointerRouting, ClickNeedsTheReleaseOverTheSameButton) {
    UiFixture f;
    Canvas* c = ui::CreateCanvas(f.scene, "c");
    f.LoggingButton(c->gameObject(), "a", {-200, 0}, {100, 100});
    f.LoggingButton(c->gameObject(), "b", {200, 0}, {100, 100});
    struct Case {
        const char* name;
        Vector2 down, up;
        Log want;
    };
    const Case cases[] = {
        {"press and release on a", {440, 360}, {445, 365}, {"a click"}},
        {"press on a, release on b", {440, 360}, {840, 360}, {}},
        {"press on empty space, release on b", {640, 360}, {840, 360}, {}},
        {"press on a, release outside", {440, 360}, {10, 10}, {}},
    };
    // The rows share one fixture. Each ends with an Up for pointer 1, so no press carries over,
    // and the log is emptied before the next.
    for (const auto& cs : cases) {
        f.log.clear();
        f.Down(1, cs.down);
        f.Move(1, cs.up);
        f.Up(1, cs.up);
        EXPECT_EQ(f.log, cs.want) << cs.name;
    }
}

TEST(PointerRouting, NonInteractableButtonIgnoresClicksAndPress) {
    UiFixture f;
    Canvas* c = ui::CreateCanvas(f.scene, "c");
    Button* b = f.LoggingButton(c->gameObject(), "b", {0, 0}, {100, 100});
    b->interactable = false;
    f.Tap({640, 360});
    // Press clicks from code, without a pointer. It reports whether the click was accepted and
    // obeys the same lock as a tap.
    EXPECT_FALSE(b->Press());
    EXPECT_TRUE(f.log.empty());
    b->interactable = true;
    EXPECT_TRUE(b->Press());
    EXPECT_EQ(f.log, (Log{"b click"}));
}

// Logs every pointer event a trigger gets, as the level's held touch buttons would see them.
EventTrigger* HoldButton(UiFixture& f, GameObject* parent, const std::string& name, Vector2 pos) {
    // The image gives the trigger an area the pointer can hit, reaching 80 units to each side of
    // its centre.
    auto* img = ui::CreateImage(parent, name, pos, {160, 160});
    auto* t = img->gameObject()->AddComponent<EventTrigger>();
    // The name is copied into the handler because the parameter is a reference that may end with
    // this call. The fixture is held by reference and has to outlive the button.
    t->onPointerDown.AddListener([&f, name] { f.log.push_back(name + " down"); });
    t->onPointerUp.AddListener([&f, name] { f.log.push_back(name + " up"); });
    return t;
}

// Each finger keeps its own pressed object, so what one does must not release or repeat what
// another holds.
TEST(PointerRouting, TwoFingersHoldRightAndTapJump) {
    UiFixture f;
    Canvas* c = ui::CreateCanvas(f.scene, "touch");
    HoldButton(f, c->gameObject(), "right", {-400, -250});  // centre (240, 110)
    HoldButton(f, c->gameObject(), "jump", {450, -250});    // centre (1090, 110)
    f.Down(10, {240, 110});
    f.Move(10, {250, 112});
    f.Down(11, {1090, 110});
    f.Up(11, {1090, 110});
    // Frames without input must add no lines to the log: holding sends one down, not one for each
    // frame.
    f.engine.RunFrames(5);
    EXPECT_EQ(f.log, (Log{"right down", "jump down", "jump up"})) << "right stays held through the jump";
    EXPECT_EQ(f.ui().PressedObject(10)->name, "right");
    f.Down(12, {1090, 110});  // a second jump while right is still held
    // The first finger lifts while the third is still down, so its up must come before that of the
    // jump and reach the right button.
    f.Up(10, {260, 110});
    f.Up(12, {1090, 110});
    EXPECT_EQ(f.log, (Log{"right down", "jump down", "jump up", "jump down", "right up", "jump up"}));
}

// The button spans x 560 to 720, so the finger lifts well outside it. The up goes to the object
// that was pressed, not to what lies under the finger; otherwise the button would stay held.
TEST(PointerRouting, FingerSlidingOffAHeldButtonStillReleasesIt) {
    UiFixture f;
    Canvas* c = ui::CreateCanvas(f.scene, "touch");
    HoldButton(f, c->gameObject(), "left", {0, 0});
    f.Down(3, {640, 360});
    f.Move(3, {1000, 700});
    f.Up(3, {1000, 700});
    EXPECT_EQ(f.log, (Log{"left down", "left up"}));
}

// Tells a release from a click: the trigger gets its up so that nothing stays held, while the
// pressed button must not count the loss of focus as a completed click.
TEST(PointerRouting, FocusLossReleasesHeldButtonsWithoutClicking) {
    UiFixture f;
    Canvas* c = ui::CreateCanvas(f.scene, "touch");
    HoldButton(f, c->gameObject(), "right", {-400, -250});
    f.LoggingButton(c->gameObject(), "pause", {500, 300}, {100, 100});  // centre (1140, 660)
    f.Down(1, {240, 110});
    f.Down(2, {1140, 660});
    f.input.FocusLost();
    f.engine.RunFrames(1);
    EXPECT_EQ(f.log, (Log{"right down", "right up"})) << "the pause button was cancelled, not clicked";
    // The pointer is forgotten as well, so no later event can refer back to this press.
    EXPECT_EQ(f.ui().PressedObject(1), nullptr);
}

TEST(PointerRouting, HidingAHeldButtonReleasesItOnce) {
    UiFixture f;
    Canvas* c = ui::CreateCanvas(f.scene, "touch");
    EventTrigger* right = HoldButton(f, c->gameObject(), "right", {0, 0});
    f.Down(4, {640, 360});
    right->gameObject()->SetActive(false);  // the touch buttons hide when a gamepad takes over
    // Checked without running a frame after the object went inactive: the up is sent as part of
    // the deactivation.
    EXPECT_EQ(f.log, (Log{"right down", "right up"}));
    // Shown again while the finger is still down, so the late up finds a live button that it must
    // leave alone.
    right->gameObject()->SetActive(true);
    f.Up(4, {640, 360});
    EXPECT_EQ(f.log, (Log{"right down", "right up"})) << "the finger's own up does not release twice";
    // A count that is not back at zero would mean that the trigger still takes itself for held.
    EXPECT_EQ(right->heldPointerCount(), 0);
}

// Writes the object's name with each enter and exit, so nested objects can be told apart in one
// log. The log pointer has to be set before any pointer event arrives.
struct HoverLogger : Component, IPointerEnterHandler, IPointerExitHandler {
    Log* log = nullptr;
    void OnPointerEnter(const PointerEventData&) override { log->push_back(gameObject()->name + " enter"); }
    void OnPointerExit(const PointerEventData&) override { log->push_back(gameObject()->name + " exit"); }
};

TEST(PointerRouting, EnterAndExitForMouseAndFingers) {
    UiFixture f;
    Canvas* c = ui::CreateCanvas(f.scene, "c");
    // The panel spans x 440 to 840 and the child 590 to 690, so x = 500 is over the panel alone
    // and x = 640 is over both.
    auto* panel = ui::CreateImage(c->gameObject(), "panel", {0, 0}, {400, 400});
    auto* child = ui::CreateImage(panel->gameObject(), "child", {0, 0}, {100, 100});
    for (GameObject* g : {panel->gameObject(), child->gameObject()}) g->AddComponent<HoverLogger>()->log = &f.log;

    f.Move(kMousePointerId, {500, 360});  // over the panel only
    f.Move(kMousePointerId, {640, 360});  // into the child: the panel is not left
    f.Move(kMousePointerId, {100, 100});  // out of both
    // Enters run from parent to child and exits from child to parent, so the hovered objects nest
    // like brackets.
    EXPECT_EQ(f.log, (Log{"panel enter", "child enter", "child exit", "panel exit"}));

    f.log.clear();
    f.Move(kMousePointerId, {640, 360});
    f.Down(kMousePointerId, {640, 360});
    f.Up(kMousePointerId, {640, 360});
    EXPECT_EQ(f.log, (Log{"panel enter", "child enter"})) << "a mouse click does not leave";

    // A second fixture keeps the mouse, still hovering in the first, out of the finger's log.
    UiFixture g;
    Canvas* c2 = ui::CreateCanvas(g.scene, "c");
    ui::CreateImage(c2->gameObject(), "pad", {0, 0}, {100, 100})->gameObject()->AddComponent<HoverLogger>()->log =
        &g.log;
    g.Move(5, {640, 360});  // a finger that is not down hovers nothing
    g.Down(5, {640, 360});
    g.Up(5, {640, 360});
    EXPECT_EQ(g.log, (Log{"pad enter", "pad exit"})) << "a finger enters on touch and leaves on lift";
}

TEST(PointerRouting, PressedButtonTakesThePressedTint) {
    UiFixture f;
    Canvas* c = ui::CreateCanvas(f.scene, "c");
    Button* b = f.LoggingButton(c->gameObject(), "b", {0, 0}, {100, 100});
    auto* img = b->gameObject()->GetComponent<UiImage>();
    // The button needs a frame to put its tint on the image before the first check.
    f.engine.RunFrames(1);
    EXPECT_EQ(img->tint, b->normalColor);
    f.Down(1, {640, 360});
    EXPECT_EQ(img->tint, b->pressedColor);
    // The pointer is still down here; the tint depends on where it is as well as on the press.
    f.Move(1, {100, 100});
    EXPECT_EQ(img->tint, b->normalColor) << "dragged off: no longer shown pressed";
    f.Up(1, {100, 100});
    // A plain field write tells the button nothing, so the new state shows after the next frame.
    b->interactable = false;
    f.engine.RunFrames(1);
    EXPECT_EQ(img->tint, b->disabledColor);
    b->transition = SelectableTransition::None;
    f.engine.RunFrames(1);
    // Turning the transition off gives the image back its white tint instead of leaving the last
    // state's colour on it.
    EXPECT_EQ(img->tint, Color::white());
}

}  // namespace
}  // namespace rb

namespace rb {
namespace {

TEST(PointerRouting, CanvasKeptAcrossLoadsStillBlocksAndTakesTouches) {
    UiFixture f;
    // This runs when the scene is loaded, not now, and reaches the fixture by reference so that
    // both scenes write to one log.
    f.engine.scenes().Register("Menu", [&f](Scene& s) {
        Canvas* c = ui::CreateCanvas(s, "menu");
        f.LoggingButton(c->gameObject(), "play", {0, 0}, {200, 200});
    });
    Canvas* loading = ui::CreateCanvas(f.scene, "loading", 50);
    Button* cover = f.LoggingButton(loading->gameObject(), "cover", {0, 0}, {1280, 720});
    // Has to come before the load, or the canvas would go away with the scene it was made in.
    DontDestroyOnLoad(loading->gameObject());
    f.engine.scenes().LoadScene("Menu");
    // The load takes effect as frames run; the assertion below confirms that the switch has
    // happened before any tap.
    f.engine.RunFrames(2);
    ASSERT_EQ(f.engine.scenes().activeScene()->name(), "Menu");
    f.Tap({640, 360});
    EXPECT_EQ(f.log, (Log{"cover click"})) << "the loading screen lies over the new scene";
    // Hides the button but leaves its canvas enabled: a canvas with nothing to hit lets the touch
    // through to the menu.
    cover->gameObject()->SetActive(false);
    f.Tap({640, 360});
    EXPECT_EQ(f.log, (Log{"cover click", "play click"}));
}

}  // namespace
}  // namespace rb

#include "engine/ui/HideWhileGamepadInUse.h"

namespace rb {
namespace {

// Follows a touch button through a change of device and back: held by a finger, hidden by gamepad
// input, then shown again by a new touch.
TEST(PointerRouting, TouchButtonsHideWhileAGamepadIsInUse) {
    UiFixture f;
    Canvas* c = ui::CreateCanvas(f.scene, "touch");
    GameObject* pad = ui::CreateRect(c->gameObject(), "pad", {0, 0}, {1280, 720});
    auto* hide = pad->AddComponent<HideWhileGamepadInUse>();
    HoldButton(f, pad, "right", {0, 0});
    f.Down(1, {640, 360});
    f.input.GamepadButtonDown(0, GamepadButton::A);
    f.engine.RunFrames(2);
    EXPECT_TRUE(hide->hidden());
    // Being hidden means not drawn at all, as well as not taking presses.
    EXPECT_TRUE(f.ui().BuildDrawList().empty());
    // By now the button is hidden, yet the log has to hold exactly one up, whether hiding or
    // lifting the finger brought it.
    f.Up(1, {640, 360});
    EXPECT_EQ(f.log, (Log{"right down", "right up"})) << "the finger that was down is still let go";
    // A mouse press, so it is not the kind of input that brings the buttons back below.
    f.Down(kMousePointerId, {640, 360});  // pressed while hidden: passes through
    f.Up(kMousePointerId, {640, 360});
    EXPECT_EQ(f.log.size(), 2u) << "a hidden button takes no press";
    f.Down(2, {640, 360});                // a touch shows the buttons again
    f.engine.RunFrames(1);
    EXPECT_FALSE(hide->hidden());
    EXPECT_FALSE(f.ui().BuildDrawList().empty());
}

}  // namespace
}  // namespace rb

namespace rb {
namespace {

// A lock arriving in the middle of a press must not swallow the release, or the jump would stay
// held. The second press is refused, so its up has nothing to release and logs nothing.
TEST(PointerRouting, LockedGroupStopsNewPressesOnHeldButtonsButLetsReleasesThrough) {
    UiFixture f;
    Canvas* c = ui::CreateCanvas(f.scene, "touch");
    GameObject* pad = ui::CreateRect(c->gameObject(), "pad", {0, 0}, {1280, 720});
    auto* group = pad->AddComponent<CanvasGroup>();
    HoldButton(f, pad, "jump", {0, 0});
    f.Down(1, {640, 360});
    group->interactable = false;  // a cut scene takes over while the finger is down
    f.Up(1, {640, 360});
    f.Down(2, {640, 360});
    f.Up(2, {640, 360});
    EXPECT_EQ(f.log, (Log{"jump down", "jump up"}));
}

}  // namespace
}  // namespace rb

namespace rb {
namespace {

// Unlike hiding, destroying a held button sends no up: the log stops at the down.
TEST(PointerRouting, DestroyedHeldButtonSendsNothingMore) {
    UiFixture f;
    Canvas* c = ui::CreateCanvas(f.scene, "touch");
    EventTrigger* right = HoldButton(f, c->gameObject(), "right", {0, 0});
    f.Down(4, {640, 360});
    Destroy(right->gameObject());
    // Lets the destruction finish, so the Up below arrives for a pointer whose target no longer
    // exists.
    f.engine.RunFrames(1);
    f.Up(4, {640, 360});
    EXPECT_EQ(f.log, (Log{"right down"}));
    EXPECT_EQ(f.ui().PressedObject(4), nullptr);
}

}  // namespace
}  // namespace rb
