/*
 * Checks the positions, texture coordinates, textures and sort key that a canvas emits for its
 * images, without drawing a pixel. SetUp writes a small PNG and its JSON into a temporary folder
 * and loads them into the shared AtlasLibrary; TearDown empties both. A test builds a scene, lets
 * the canvas draw into a DrawList through a ScreenDrawList and reads the list back. Expected
 * positions count from the canvas's bottom-left corner and its centre is (640, 360), so an image
 * placed at (0, 0) is centred there.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "engine/render/Atlas.h"
#include "engine/render/DrawList.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"
#include "engine/ui/UiImage.h"
#include "ui/UiFixture.h"

namespace rb {
namespace {

using test::UiFixture;

// An 8x4 picture with two 4x4 regions side by side, loaded into the atlas library.
class UiPainterTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        dir_ = std::filesystem::temp_directory_path() /
               ("rb_ui_painter_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
        std::string error;
        ASSERT_TRUE(Image(8, 4, {255, 255, 255, 255}).SavePng((dir_ / "ui_test.png").string(), error)) << error;
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before Add reads the file.
        std::ofstream((dir_ / "ui_test.json").string())
            << R"({"version":1,"image":"ui_test.png","width":8,"height":4,"pixelsPerUnit":100,"regions":[)"
            << R"({"name":"uitest/left","x":0,"y":0,"w":4,"h":4,"pivot":[0.5,0.5]},)"
            << R"({"name":"uitest/right","x":4,"y":0,"w":4,"h":4,"pivot":[0.5,0.5]}]})";
        ASSERT_TRUE(AtlasLibrary::Get().Add((dir_ / "ui_test.json").string(), error)) << error;
    }
    void TearDown() override {
        // The library outlives a single test, so sprites left here would still be found by the
        // next one.
        AtlasLibrary::Get().Clear();
        std::filesystem::remove_all(dir_);
    }
    std::filesystem::path dir_;
};

TEST_F(UiPainterTest, FilledSpriteShowsThePartOfItsRegion) {
    struct Case {
        const char* name;
        const char* sprite;
        FillMethod method;
        FillOrigin origin;
        float amount;
        Vector2 cornerMin, cornerMax;  // canvas
        Rect uv;                       // texture coordinates, v from the top
    };
    // Each region is half the sheet, so 0.5 wide in u. The last quarter of the right one starts at
    // 0.5 + 0.75 * 0.5 = 0.875, and on the canvas at 540 + 0.75 * 200 = 690.
    const Case cases[] = {
        {"whole left region", "uitest/left", FillMethod::None, FillOrigin::Start, 1, {540, 340}, {740, 380},
         {0, 0, 0.5f, 1}},
        {"right region, first half", "uitest/right", FillMethod::Horizontal, FillOrigin::Start, 0.5f, {540, 340},
         {640, 380}, {0.5f, 0, 0.25f, 1}},
        {"right region, last quarter", "uitest/right", FillMethod::Horizontal, FillOrigin::End, 0.25f, {690, 340},
         {740, 380}, {0.875f, 0, 0.125f, 1}},
        {"left region, bottom quarter", "uitest/left", FillMethod::Vertical, FillOrigin::Start, 0.25f, {540, 340},
         {740, 350}, {0, 0.75f, 0.5f, 0.25f}},
    };
    for (const auto& c : cases) {
        UiFixture f;
        Canvas* canvas = ui::CreateCanvas(f.scene, "hud", 5, "Notification");
        UiImage* img = ui::CreateImage(canvas->gameObject(), "bar", {0, 0}, {200, 40}, Color(1, 0.5f, 0, 1), c.sprite);
        img->fillMethod = c.method;
        img->fillOrigin = c.origin;
        img->SetFillAmount(c.amount);
        DrawList list;
        ScreenDrawList screen(list);
        canvas->DrawScreen(screen);
        ASSERT_EQ(list.items().size(), 1u) << c.name;
        const DrawItem& item = list.items()[0];
        EXPECT_EQ(item.texture, AtlasLibrary::Get().FindSprite(c.sprite)->texture.get()) << c.name;
        // The canvas's order, 5, is added to its layer's 2000 times the stride, so the layer
        // outweighs the order while orders stay below the stride.
        EXPECT_EQ(item.key.layer, 2000 * Canvas::kLayerStride + 5) << c.name;
        const auto& v = list.vertices();
        ASSERT_EQ(v.size(), 4u);
        EXPECT_EQ(v[0].position, c.cornerMin) << c.name;
        EXPECT_EQ(v[2].position, c.cornerMax) << c.name;
        // Bottom-left vertex takes the bottom-left of the uv part (v grows downward).
        EXPECT_NEAR(v[0].uv.x, c.uv.x, 1e-5f) << c.name;
        EXPECT_NEAR(v[0].uv.y, c.uv.y + c.uv.height, 1e-5f) << c.name;
        EXPECT_NEAR(v[2].uv.x, c.uv.x + c.uv.width, 1e-5f) << c.name;
        EXPECT_NEAR(v[2].uv.y, c.uv.y, 1e-5f) << c.name;
        EXPECT_EQ(v[0].color, Color(1, 0.5f, 0, 1));
    }
}

TEST_F(UiPainterTest, MissingSpriteAndPlainColourDrawWhiteQuads) {
    UiFixture f;
    Canvas* canvas = ui::CreateCanvas(f.scene, "hud");
    ui::CreateImage(canvas->gameObject(), "plain", {0, 0}, {10, 10}, Color::red());
    UiImage* turned = ui::CreateImage(canvas->gameObject(), "missing", {100, 0}, {20, 10}, Color::white(), "no/such");
    turned->transform().SetLocalEulerAngles({0, 0, 90});
    DrawList list;
    ScreenDrawList screen(list);
    canvas->DrawScreen(screen);
    ASSERT_EQ(list.vertices().size(), 8u);
    // Loops over whatever items there are, so the check holds whether or not the two quads share
    // one.
    for (const auto& item : list.items()) EXPECT_EQ(item.texture, Texture::White().get());
    // The turned one is now 10 wide and 20 tall around (740, 360).
    const auto& v = list.vertices();
    // Vertices 4 to 7 are the second image's. Its bottom-left corner, (-10, -5) from the centre,
    // turns by 90 degrees to (5, -10), which lands on (745, 350).
    EXPECT_NEAR(v[4].position.x, 745, 1e-3f);
    EXPECT_NEAR(v[4].position.y, 350, 1e-3f);
    EXPECT_NEAR(v[6].position.x, 735, 1e-3f);
    EXPECT_NEAR(v[6].position.y, 370, 1e-3f);
}

}  // namespace
}  // namespace rb
