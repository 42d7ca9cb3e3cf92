/*
 * Checks what the UI hands over for drawing and how that relates to the widgets behind it. Each
 * test builds canvases and widgets in a fixture's scene, changes their fill, size, alpha or scale,
 * and reads the result from BuildDrawList, Raycast or the widget itself. The draw list is built on
 * request, so changes have to be made before the call that should show them. The sprite size
 * lookup is set on the class rather than on one widget, so the test that installs it also removes
 * it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/UiFixture.h"

namespace rb {
namespace {

using test::UiFixture;

// A fill cuts the rectangle and the sprite by the same share, so the picture is cropped and not
// squeezed. A quarter from the right of a 200 wide bar is 50 wide, starts at 100 - 50 = 50 and
// takes u from 0.75. With FillMethod::None the amount is kept but cuts nothing.
TEST(ImageFill, AmountsAreClampedAndCutTheRectangleAndTheSprite) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        FillMethod method;
        FillOrigin origin;
        float amount;
        float wantAmount;
        Rect wantRect;  // local, the widget is 200x40 centred on its pivot
        Rect wantUv;
        bool drawn;
    };
    const Case cases[] = {
        {"no fill draws all", FillMethod::None, FillOrigin::Start, 0.3f, 0.3f, {-100, -20, 200, 40}, {0, 0, 1, 1}, true},
        {"quarter from the left", FillMethod::Horizontal, FillOrigin::Start, 0.25f, 0.25f, {-100, -20, 50, 40},
         {0, 0, 0.25f, 1}, true},
        {"quarter from the right", FillMethod::Horizontal, FillOrigin::End, 0.25f, 0.25f, {50, -20, 50, 40},
         {0.75f, 0, 0.25f, 1}, true},
        {"half from the bottom", FillMethod::Vertical, FillOrigin::Start, 0.5f, 0.5f, {-100, -20, 200, 20},
         {0, 0, 1, 0.5f}, true},
        {"above one is full", FillMethod::Horizontal, FillOrigin::Start, 1.5f, 1.0f, {-100, -20, 200, 40},
         {0, 0, 1, 1}, true},
        {"below zero is empty", FillMethod::Horizontal, FillOrigin::Start, -0.5f, 0.0f, {}, {}, false},
        {"NaN is empty", FillMethod::Horizontal, FillOrigin::Start, nan, 0.0f, {}, {}, false},
    };
    for (const auto& c : cases) {
        // A new fixture for each row keeps earlier bars out of the scene, as the number of items
        // is part of the check.
        UiFixture f;
        Canvas* canvas = ui::CreateCanvas(f.scene, "hud");
        UiImage* bar = ui::CreateImage(canvas->gameObject(), "bossHp", {0, 0}, {200, 40}, Color::red(), "bar");
        bar->fillMethod = c.method;
        bar->fillOrigin = c.origin;
        bar->SetFillAmount(c.amount);
        EXPECT_EQ(bar->fillAmount(), c.wantAmount) << c.name;
        auto items = f.ui().BuildDrawList();
        // This has to stop the test on a mismatch, because items[0] is read below. An empty bar
        // yields no item at all rather than one of zero width.
        ASSERT_EQ(items.size(), c.drawn ? 1u : 0u) << c.name;
        if (!c.drawn) continue;
        EXPECT_EQ(items[0].localRect, c.wantRect) << c.name;
        EXPECT_EQ(items[0].uv, c.wantUv) << c.name;
        EXPECT_EQ(items[0].sprite, "bar");
    }
}

// The bar is centred at x = 640 and reaches from 540 to 740, but a fill of 0.1 draws only up to
// 560. The point at 730 lies in the undrawn part and must still hit.
TEST(ImageFill, HitTestUsesTheWholeRectangle) {
    UiFixture f;
    Canvas* canvas = ui::CreateCanvas(f.scene, "hud");
    UiImage* bar = ui::CreateImage(canvas->gameObject(), "bar", {0, 0}, {200, 40});
    bar->fillMethod = FillMethod::Horizontal;
    bar->SetFillAmount(0.1f);
    EXPECT_EQ(f.ui().Raycast({730, 360}), bar);
}

// When the lookup knows the sprite, its size replaces the widget's. When it returns nothing,
// SetNativeSize reports false and the 10 by 10 size stays.
TEST(ImageNativeSize, UsesTheSpriteSizeWhenKnown) {
    UiFixture f;
    UiImage::SetSpriteSizeLookup([](const std::string& name) -> std::optional<Vector2> {
        if (name == "coin_x2") return Vector2{96, 64};
        return std::nullopt;
    });
    Canvas* canvas = ui::CreateCanvas(f.scene, "hud");
    UiImage* known = ui::CreateImage(canvas->gameObject(), "a", {0, 0}, {10, 10}, Color::white(), "coin_x2");
    UiImage* unknown = ui::CreateImage(canvas->gameObject(), "b", {0, 0}, {10, 10}, Color::white(), "missing");
    EXPECT_TRUE(known->SetNativeSize());
    EXPECT_EQ(known->rectTransform()->Size(), (Vector2{96, 64}));
    EXPECT_FALSE(unknown->SetNativeSize());
    EXPECT_EQ(unknown->rectTransform()->Size(), (Vector2{10, 10}));
    // The lookup is shared by all images, so it is cleared to keep it from reaching later tests.
    // The checks above do not end the test on failure, so this line is still reached.
    UiImage::SetSpriteSizeLookup(nullptr);
}

// The popup is created first but has the higher order, so the HUD's heart must come before it.
// Within the popup, the panel precedes the title added after it. The group halves the popup's
// alpha, 1 * 0.5, and leaves the heart at 0.8.
TEST(DrawList, CanvasOrderTreeOrderAndGroupAlpha) {
    UiFixture f;
    Canvas* popup = ui::CreateCanvas(f.scene, "popup", 10);
    Canvas* hud = ui::CreateCanvas(f.scene, "hud", 0);
    ui::CreateImage(popup->gameObject(), "panel", {0, 0}, {400, 300}, Color::white(), "panel");
    Text* label = ui::CreateText(popup->gameObject(), "title", {0, 100}, {300, 60}, "Paused", 40);
    label->alignment = TextAnchor::UpperCenter;
    UiImage* hp = ui::CreateImage(hud->gameObject(), "hp", {-500, 300}, {50, 50}, Color(1, 0, 0, 0.8f), "heart");
    popup->gameObject()->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    ui::CreateImage(hud->gameObject(), "hidden", {0, 0}, {50, 50})->gameObject()->SetActive(false);
    ui::CreateImage(hud->gameObject(), "clear", {0, 0}, {50, 50}, Color::clear());

    auto items = f.ui().BuildDrawList();
    ASSERT_EQ(items.size(), 3u) << "hidden and fully clear graphics are not drawn";
    EXPECT_EQ(items[0].sprite, "heart");
    EXPECT_FLOAT_EQ(items[0].color.a, 0.8f);
    EXPECT_EQ(items[1].sprite, "panel");
    EXPECT_FLOAT_EQ(items[1].color.a, 0.5f);
    EXPECT_EQ(items[1].sortingOrder, 10);
    EXPECT_EQ(items[2].kind, UiDrawItem::Kind::Text);
    EXPECT_EQ(items[2].text, "Paused");
    EXPECT_EQ(items[2].fontSize, 40);
    EXPECT_EQ(items[2].alignment, TextAnchor::UpperCenter);
    // The item's matrix maps its local rectangle to the screen: the title sits 100 above the
    // centre of the canvas at (640, 360), which gives (640, 460).
    Vector2 centre = items[2].world.Apply(items[2].localRect.Center());
    EXPECT_NEAR(centre.x, 640, 1e-3f);
    EXPECT_NEAR(centre.y, 460, 1e-3f);

    hp->transform().SetLocalScale({2, 2, 1});  // a tween's scale shows in the draw
    items = f.ui().BuildDrawList();
    // Two corners of one edge are mapped to measure the drawn width, 50 * 2 = 100.
    Vector2 a = items[0].world.Apply({items[0].localRect.x, items[0].localRect.y});
    Vector2 b = items[0].world.Apply({items[0].localRect.x + items[0].localRect.width, items[0].localRect.y});
    EXPECT_NEAR(b.x - a.x, 100, 1e-3f);
}

}  // namespace
}  // namespace rb
