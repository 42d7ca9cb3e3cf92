/*
 * Checks how a RectTransform turns anchors, pivot, size and parent into a rectangle on the canvas,
 * and how points are tested against it. Each test builds a small tree under a 1280 by 720 screen
 * canvas, sets the layout values and reads back corners, size or hits. No test runs a frame
 * itself: results are read straight after a change.
 */
#include <gtest/gtest.h>

#include "engine/ui/RectTransform.h"
#include "ui/UiFixture.h"

namespace rb {
namespace {

using test::UiFixture;

// Allows a difference of 0.001 on each axis, since the corners come out of float arithmetic.
void ExpectNear(Vector2 got, Vector2 want, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, 1e-3f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-3f) << what;
}

TEST(RectTransform, ScreenCanvasCoversTheReferenceScreen) {
    UiFixture f;
    Canvas* c = ui::CreateCanvas(f.scene, "hud");
    // Corner 0 is the bottom left and corner 2 the top right, the two that fix an upright
    // rectangle.
    auto corners = c->gameObject()->GetComponent<RectTransform>()->WorldCorners();
    ExpectNear(corners[0], {0, 0}, "bottom left");
    ExpectNear(corners[2], {1280, 720}, "top right");
}

TEST(RectTransform, AnchorsPivotAndSizePlaceTheRectangle) {
    struct Case {
        const char* name;
        Vector2 anchorMin, anchorMax, pivot, sizeDelta, anchored;
        Vector2 wantMin, wantMax;  // canvas corners
    };
    // In the second row the anchor is the canvas corner (1280, 0). The offset (-10, 10) puts the
    // pivot at (1270, 10), and as the pivot is the rectangle's own bottom right corner, a size of
    // 200 by 100 reaches from (1070, 10) to (1270, 110). With stretched anchors sizeDelta is added
    // to the anchored span: 1280 - 40 = 1240 wide, from 20 to 1260.
    const Case cases[] = {
        {"centred point anchor", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {0, 0}, {590, 335}, {690, 385}},
        {"bottom right corner", {1, 0}, {1, 0}, {1, 0}, {200, 100}, {-10, 10}, {1070, 10}, {1270, 110}},
        {"top left, pivot top left", {0, 1}, {0, 1}, {0, 1}, {64, 64}, {20, -20}, {20, 636}, {84, 700}},
        {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-40, -20}, {0, 0}, {20, 10}, {1260, 710}},
        {"stretched across the top strip", {0, 1}, {1, 1}, {0.5f, 1}, {0, 80}, {0, 0}, {0, 640}, {1280, 720}},
    };
    for (const auto& c : cases) {
        UiFixture f;
        Canvas* canvas = ui::CreateCanvas(f.scene, "c");
        GameObject* go = f.scene.CreateObject("w", canvas->gameObject());
        auto* rt = go->AddComponent<RectTransform>();
        rt->anchorMin = c.anchorMin;
        rt->anchorMax = c.anchorMax;
        rt->pivot = c.pivot;
        rt->sizeDelta = c.sizeDelta;
        rt->SetAnchoredPosition(c.anchored);
        auto corners = rt->WorldCorners();
        ExpectNear(corners[0], c.wantMin, std::string(c.name) + " min");
        ExpectNear(corners[2], c.wantMax, std::string(c.name) + " max");
        ExpectNear(rt->AnchoredPosition(), c.anchored, std::string(c.name) + " anchored position reads back");
    }
}

TEST(RectTransform, HitTestFollowsScaleRotationAndParents) {
    UiFixture f;
    Canvas* canvas = ui::CreateCanvas(f.scene, "c");
    GameObject* panel = ui::CreateRect(canvas->gameObject(), "panel", {0, 0}, {400, 400});
    GameObject* w = ui::CreateRect(panel, "w", {100, 0}, {100, 20});
    auto* rt = w->GetComponent<RectTransform>();
    struct Case {
        const char* name;
        Vector3 panelScale;
        float rotationZ;
        Vector2 point;
        bool inside;
    };
    // Unscaled, w is centred on (740, 360) and spans 690 to 790 by 350 to 370. Doubling the panel
    // moves the centre to 840 and the span to 740 to 940 by 340 to 380. A quarter turn gives 730
    // to 750 by 310 to 410. At scale 0 it shrinks to the panel's centre, and even that very point
    // must miss.
    const Case cases[] = {
        {"plain, inside", {1, 1, 1}, 0, {740, 365}, true},
        {"plain, just above", {1, 1, 1}, 0, {740, 371}, false},
        {"parent doubled: position and size double", {2, 2, 1}, 0, {935, 375}, true},
        {"parent doubled: left of the moved rectangle", {2, 2, 1}, 0, {735, 360}, false},
        {"turned 90 degrees: now tall", {1, 1, 1}, 90, {740, 405}, true},
        {"turned 90 degrees: the old width is gone", {1, 1, 1}, 90, {785, 360}, false},
        {"scaled to nothing", {0, 0, 1}, 0, {640, 360}, false},
    };
    for (const auto& c : cases) {
        // Scale and rotation are both set for each row, so nothing carries over from the row
        // before.
        panel->transform().SetLocalScale(c.panelScale);
        w->transform().SetLocalEulerAngles({0, 0, c.rotationZ});
        EXPECT_EQ(rt->ContainsCanvasPoint(c.point), c.inside) << c.name;
    }
}

TEST(RectTransform, StretchedChildFollowsItsParentsSize) {
    UiFixture f;
    Canvas* canvas = ui::CreateCanvas(f.scene, "c");
    GameObject* bar = ui::CreateRect(canvas->gameObject(), "bar", {0, 0}, {300, 40});
    GameObject* fill = f.scene.CreateObject("fill", bar);
    auto* rt = fill->AddComponent<RectTransform>();
    rt->Stretch();
    EXPECT_EQ(rt->Size(), (Vector2{300, 40}));
    bar->GetComponent<RectTransform>()->SetSize({500, 40});
    EXPECT_EQ(rt->Size(), (Vector2{500, 40}));
    rt->SetSize({480, 30});
    // With stretched anchors SetSize stores the difference from the parent: 480 - 500 = -20 and 30
    // - 40 = -10.
    EXPECT_EQ(rt->sizeDelta, (Vector2{-20, -10}));
}

}  // namespace
}  // namespace rb
