/*
 * Builds one screen out of the engine's widgets, renders it without a window, saves the picture
 * and probes single pixels. WidgetScreen's constructor lays out three canvases: a menu, a popup
 * and the touch buttons. The test holds a finger on the shop button, runs one frame so that the
 * press is routed, and captures. Widgets are placed by their offset from the centre of their
 * parent, while probed points count from the bottom-left of the 1280x720 canvas, so the button at
 * (-180, 140) is pressed at (460, 500).
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/render/Image.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/UiImage.h"
#include "ui/UiFixture.h"

namespace rb {
namespace {

using test::UiFixture;

const Color kPanel = Color::FromRGBA8(40, 60, 110);
const Color kBarBack = Color::FromRGBA8(30, 30, 30);
const Color kBarFill = Color::FromRGBA8(230, 50, 40);
const Color kGreen = Color::FromRGBA8(60, 190, 90);

Text* Label(GameObject* parent, const std::string& text, int size, Vector2 pos = {0, 0}, Vector2 box = {300, 60}) {
    Text* t = ui::CreateText(parent, text, pos, box, text, size);
    // A label lies over its button, so it must not catch the pointer events meant for the button
    // below.
    t->raycastTarget = false;
    return t;
}

// A small screen with every kind of widget, drawn headless; the picture goes to the build folder.
struct WidgetScreen : UiFixture {
    // Declared before render, which takes the raw pointer: members are destroyed in reverse order,
    // so the renderer goes before its device.
    std::unique_ptr<RenderDevice> device = RenderDevice::CreateHeadless(1280, 720);
    RenderSystem render{engine, device.get()};
    UiImage* bar = nullptr;
    Button* play = nullptr;
    Button* shop = nullptr;

    WidgetScreen() {
        render.clearColor = Color::FromRGBA8(120, 190, 235);
        Canvas* menu = ui::CreateCanvas(scene, "menu");
        GameObject* root = menu->gameObject();
        ui::CreateImage(root, "panel", {-200, 0}, {760, 600}, kPanel);
        Label(root, "Widgets", 48, {-200, 250}, {600, 70});

        play = ui::CreateButton(root, "play", {-420, 140}, {220, 80}, kGreen);
        Label(play->gameObject(), "Play", 36, {0, 0}, {220, 80});
        shop = ui::CreateButton(root, "shop", {-180, 140}, {220, 80}, Color::FromRGBA8(245, 160, 40));
        Label(shop->gameObject(), "Shop", 36, {0, 0}, {220, 80});
        Button* locked = ui::CreateButton(root, "locked", {60, 140}, {220, 80}, Color::FromRGBA8(150, 150, 150));
        Label(locked->gameObject(), "Locked", 36, {0, 0}, {220, 80});
        locked->interactable = false;

        auto* group = root->AddComponent<ToggleGroup>();
        for (int i = 0; i < 3; ++i) {
            Toggle* t = ui::CreateToggle(root, "tab" + std::to_string(i), {-420.0f + 120 * i, 20}, {90, 90}, i == 1,
                                         Color::white(), kGreen);
            t->SetGroup(group);
        }
        Label(root, "one of three", 28, {60, 20}, {260, 60});
        ui::CreateToggle(root, "sound", {-420, -100}, {70, 70}, true);
        Label(root, "Sound", 30, {-280, -100}, {180, 60});
        ui::CreateToggle(root, "music", {-120, -100}, {70, 70}, false);
        Label(root, "Music", 30, {20, -100}, {180, 60});

        ui::CreateImage(root, "bar back", {-200, -200}, {600, 50}, kBarBack);
        // Created after the back bar with the same rectangle, so it is drawn over it and the back
        // shows only in the unfilled part.
        bar = ui::CreateImage(root, "bar", {-200, -200}, {600, 50}, kBarFill);
        bar->fillMethod = FillMethod::Horizontal;
        bar->SetFillAmount(0.65f);
        Label(root, "65%", 30, {-200, -200}, {200, 50});

        // A popup on its own canvas above the menu, faded a little by its group.
        Canvas* popup = ui::CreateCanvas(scene, "popup", 10);
        GameObject* p = ui::CreateRect(popup->gameObject(), "pause", {400, 120}, {380, 300});
        p->AddComponent<CanvasGroup>()->SetAlpha(0.9f);
        ui::CreateImage(p, "shade", {0, 0}, {380, 300}, Color::FromRGBA8(250, 250, 250));
        Text* title = Label(p, "Paused", 44, {0, 90}, {340, 70});
        title->color = Color::FromRGBA8(40, 40, 40);
        ui::CreateButton(p, "continue", {0, -60}, {240, 80}, kGreen);
        Label(p->Find("continue"), "Continue", 34, {0, 0}, {240, 80});

        // The three held touch buttons along the bottom.
        Canvas* touch = ui::CreateCanvas(scene, "touch", 5);
        // x is given from the left edge of the screen, and x - 640 turns it into an offset from
        // the centre: 420 becomes -220.
        for (auto [name, x] : {std::pair{"<", 420.0f}, std::pair{">", 560.0f}, std::pair{"^", 1140.0f}}) {
            UiImage* b = ui::CreateImage(touch->gameObject(), name, {x - 640, -290}, {110, 110},
                                         Color(1, 1, 1, 0.6f));
            b->gameObject()->AddComponent<EventTrigger>();
            Text* l = Label(b->gameObject(), name, 60, {0, 0}, {110, 110});
            l->color = Color::FromRGBA8(30, 30, 30);
        }
    }

    // Canvas y grows upward and image rows grow downward, so y = 160 reads row 560. y must be
    // above 0 and at most 720, or the row falls outside the image.
    Rgba8 Pixel(const Image& img, Vector2 canvas) const {
        return img.At(static_cast<int>(canvas.x), static_cast<int>(720 - canvas.y));
    }
};

// Compares the red, green and blue channels separately and ignores alpha.
bool Near(Rgba8 got, Color want, int tolerance = 6) {
    Rgba8 w = Rgba8::FromColor(want);
    return std::abs(got.r - w.r) <= tolerance && std::abs(got.g - w.g) <= tolerance &&
           std::abs(got.b - w.b) <= tolerance;
}

TEST(WidgetScreen, RendersHeadlessWithFillTintAndPopupOnTop) {
    WidgetScreen s;
    s.input.PointerDown(3, {460, 500}, true);  // hold the shop button down: pressed tint
    s.engine.RunFrames(1);
    auto frame = s.render.Capture();
    ASSERT_TRUE(frame);
    const auto dir = std::filesystem::path(RB_BUILD_ASSET_DIR).parent_path() / "screenshots";
    std::filesystem::create_directories(dir);
    std::string error;
    EXPECT_TRUE(frame->SavePng((dir / "ui_widgets.png").string(), error)) << error;

    // The bar spans x 140..740 at y 135..185; 65% filled ends at x 530.
    EXPECT_TRUE(Near(s.Pixel(*frame, {200, 160}), kBarFill));
    // 520 and 560 lie on either side of the fill's end, which pins the edge to within 40 px.
    EXPECT_TRUE(Near(s.Pixel(*frame, {520, 160}), kBarFill));
    EXPECT_TRUE(Near(s.Pixel(*frame, {560, 160}), kBarBack));
    // Play is drawn as authored; shop, held down, is darker than its own colour.
    EXPECT_TRUE(Near(s.Pixel(*frame, {120, 520}), kGreen));
    Rgba8 shop = s.Pixel(*frame, {380, 520});
    // The shop's own red is 245, so a value below 240 shows the tint; red above blue shows that it
    // is still orange.
    EXPECT_LT(shop.r, 240);
    EXPECT_GT(shop.r, shop.b);
    // The popup's light panel covers the menu panel where they overlap.
    Rgba8 popup = s.Pixel(*frame, {860, 400});
    // At alpha 0.9 the panel's 250 contributes 225 by itself, so the bound of 200 holds over any
    // backdrop.
    EXPECT_GT(popup.r, 200);
    EXPECT_GT(popup.g, 200);
}

}  // namespace
}  // namespace rb
