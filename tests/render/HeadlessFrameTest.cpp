/*
 * Renders small scenes through the headless device and compares single pixels of the captured
 * picture. Apart from the window-shape test, each test builds a fixture, adds sprites or a line,
 * and calls Frame, which runs one engine frame and captures it. One world unit is 100 pixels and
 * the world origin lands on (640, 360), with image rows counted down from the top while world y
 * goes up. Changing the fixture's camera or device size would move the probed points.
 */
#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "engine/render/LineRenderer.h"

namespace rb {
namespace {

using test::RenderFixture;

constexpr Rgba8 kRed{255, 0, 0, 255};
constexpr Rgba8 kGreen{0, 255, 0, 255};
// Has to equal the clear colour that the fixture gives its camera, since it stands for pixels
// nothing was drawn on.
constexpr Rgba8 kBackground{0, 0, 64, 255};

TEST(HeadlessFrame, SpriteLandsOnKnownPixelsAndThePngKeepsThem) {
    RenderFixture f;
    // 1 x 1 unit at (2, 1): canvas x 790..890, y 410..510, i.e. rows 210..310 from the top.
    f.AddSprite("box", test::SolidSprite(kRed), {2, 1, 0});
    Image frame = f.Frame();
    // Frame returns an empty Image when the capture fails, so these asserts end the test before
    // pixels are read from a picture of the wrong size.
    ASSERT_EQ(frame.width(), 1280);
    ASSERT_EQ(frame.height(), 720);
    EXPECT_EQ(frame.At(840, 260), kRed);
    EXPECT_EQ(frame.At(792, 212), kRed);
    EXPECT_EQ(frame.At(786, 260), kBackground) << "left of the sprite";
    EXPECT_EQ(frame.At(840, 206), kBackground) << "above the sprite";
    EXPECT_EQ(frame.At(640, 360), kBackground) << "the origin is empty";

    test::TempDir dir("png");
    std::string error;
    ASSERT_TRUE(frame.SavePng(dir / "frame.png", error)) << error;
    auto back = Image::Load(dir / "frame.png", error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->At(840, 260), kRed);
    EXPECT_EQ(back->At(10, 10), kBackground);
    EXPECT_TRUE(f.system->SaveScreenshot(dir / "shot.png", error)) << error;
}

TEST(HeadlessFrame, WindowOfOtherShapeGetsBarsAndCentredCanvas) {
    // Built by hand because the fixture's device is fixed at 1280x720. The system is declared
    // after the engine and device it is given, so it is destroyed before them.
    Engine engine({.deterministic = true});
    Scene& scene = engine.scenes().CreateEmptyActiveScene();
    auto* cam = scene.CreateObject("cam")->AddComponent<Camera>();
    cam->backgroundColor = Color::FromRGBA8(0, 0, 64);
    auto device = RenderDevice::CreateHeadless(800, 800);  // square: bars above and below
    RenderSystem system(engine, device.get());
    engine.RunFrames(1);
    auto frame = system.Capture();
    ASSERT_TRUE(frame);
    // 1280x720 scaled by 0.625 is 800x450, centred: rows 175..624.
    EXPECT_EQ(frame->At(400, 100), (Rgba8{0, 0, 0, 255})) << "bar";
    EXPECT_EQ(frame->At(400, 700), (Rgba8{0, 0, 0, 255})) << "bar";
    EXPECT_EQ(frame->At(400, 400), kBackground) << "canvas";
}

TEST(HeadlessFrame, DrawOrderFollowsLayerThenOrderThenDepth) {
    struct Case {
        const char* name;
        std::string redLayer, greenLayer;
        int redOrder, greenOrder;
        float redZ, greenZ;
        Rgba8 expectedOnTop;
    };
    // In the last row red has both the higher order and the nearer z, yet loses on layer alone.
    // The camera sits at z -10, so z -1 is nearer than z 3.
    const Case cases[] = {
        {"higher layer wins over order", "Foreground", "Default", -5, 50, 0, 0, kRed},
        {"same layer, higher order wins", "Default", "Default", 1, 2, 0, 0, kGreen},
        {"same order, nearer z wins", "Default", "Default", 0, 0, -1, 3, kRed},
        {"background layer sits under default", "Background", "Default", 100, 0, -5, 5, kGreen},
    };
    for (const Case& c : cases) {
        RenderFixture f;
        auto* red = f.AddSprite("red", test::SolidSprite(kRed), {0, 0, c.redZ});
        // Red spans columns 590..690 and green 610..710, so the probe at 660 lies in both and
        // shows whichever was drawn last.
        auto* green = f.AddSprite("green", test::SolidSprite(kGreen), {0.2f, 0, c.greenZ});
        red->sortingLayerName = c.redLayer;
        red->sortingOrder = c.redOrder;
        green->sortingLayerName = c.greenLayer;
        green->sortingOrder = c.greenOrder;
        Image frame = f.Frame();
        EXPECT_EQ(frame.At(660, 360), c.expectedOnTop) << c.name;
    }
}

TEST(HeadlessFrame, ColourOverrideAndAlphaTintTheSprite) {
    struct Case {
        const char* name;
        Color colour;
        std::optional<Color> override;
        Rgba8 expected;
    };
    // For the half-alpha row, red and green are 255 x 0.5 + 0 x 0.5 = 127.5 and blue is 255 x 0.5
    // + 64 x 0.5 = 159.5. The checks allow 2 either way and leave alpha out.
    const Case cases[] = {
        {"plain", Color::white(), std::nullopt, {255, 255, 255, 255}},
        {"own colour multiplies", Color(1, 0, 0, 1), std::nullopt, kRed},
        {"_Color alpha 0 hides it", Color::white(), Color(1, 1, 1, 0), kBackground},
        {"half alpha blends with the sky", Color(1, 1, 1, 0.5f), std::nullopt, {128, 128, 160, 255}},
    };
    for (const Case& c : cases) {
        RenderFixture f;
        auto* sr = f.AddSprite("s", test::SolidSprite({255, 255, 255, 255}), {0, 0, 0});
        sr->color = c.colour;
        if (c.override) {
            MaterialPropertyBlock block;
            block.SetColor("_Color", *c.override);
            sr->SetPropertyBlock(block);
        }
        Rgba8 got = f.Frame().At(640, 360);
        EXPECT_NEAR(got.r, c.expected.r, 2) << c.name;
        EXPECT_NEAR(got.g, c.expected.g, 2) << c.name;
        EXPECT_NEAR(got.b, c.expected.b, 2) << c.name;
    }
}

TEST(HeadlessFrame, FlipAndPivotMoveThePicture) {
    // Left half red, right half green.
    Image img(100, 100, kRed);
    for (int y = 0; y < 100; ++y)
        for (int x = 50; x < 100; ++x) img.Set(x, y, kGreen);
    auto sprite = Sprite::FromTexture(std::make_shared<Texture>("halves", std::move(img)));

    RenderFixture f;
    auto* sr = f.AddSprite("s", sprite, {0, 0, 0});
    Image plain = f.Frame();
    EXPECT_EQ(plain.At(610, 360), kRed);
    EXPECT_EQ(plain.At(670, 360), kGreen);
    sr->flipX = true;
    Image flipped = f.Frame();
    EXPECT_EQ(flipped.At(610, 360), kGreen);
    EXPECT_EQ(flipped.At(670, 360), kRed);
    sr->flipX = false;
    sr->pivot = Vector2{0, 0};  // bottom-left at the origin: covers canvas 640..740 x 360..460
    Image pivoted = f.Frame();
    // The picture now starts at column 640, so 610 is empty, and its colour seam moves from column
    // 640 to 690. Canvas y 360..460 is rows 260..360 from the top.
    EXPECT_EQ(pivoted.At(610, 360), kBackground);
    EXPECT_EQ(pivoted.At(660, 300), kRed);
    EXPECT_EQ(pivoted.At(720, 300), kGreen);
}

TEST(HeadlessFrame, LineDrawsAlongItsPointsAtItsWidth) {
    RenderFixture f;
    auto* line = f.scene->CreateObject("line")->AddComponent<LineRenderer>();
    line->positions = {{-2, 0, 0}, {2, 0, 0}};
    line->SetWidth(0.2f);  // 20 px
    line->SetColor(Color(0, 1, 0, 1));
    Image frame = f.Frame();
    // The line runs from column 440 to 840 and covers rows 350..370, so row 352 is just inside its
    // edge and row 340 is 10 pixels clear of it.
    EXPECT_EQ(frame.At(500, 360), kGreen);
    EXPECT_EQ(frame.At(500, 352), kGreen);
    EXPECT_EQ(frame.At(500, 340), kBackground);
    EXPECT_EQ(frame.At(900, 360), kBackground) << "beyond the end and its cap";
}

// Headless frames are turned into pixels only when read; the read must still show the last
// frame drawn, and a picture freed between the draw and the read must not be touched.
TEST(HeadlessFrame, AReadShowsTheLastFrameEvenWhenItsPicturesWentAwayAfterTheDraw) {
    RenderFixture f;
    SpriteRenderer* moving = f.AddSprite("moving", test::SolidSprite(kRed), {-3, 0, 0});
    // These frames are drawn but not read; anything left over from them would show as red at
    // column 340.
    f.engine.RunFrames(3);
    moving->transform().SetPosition({3, 0, 0});
    Image frame = f.Frame();
    EXPECT_EQ(frame.At(340, 360), kBackground) << "where the sprite was before the last frame";
    EXPECT_EQ(frame.At(940, 360), kRed) << "where the last frame drew it";
    EXPECT_EQ(f.system->Capture()->At(940, 360), kRed) << "a second read of the same frame";

    SpriteRenderer* gone = f.AddSprite("gone", test::SolidSprite(kGreen), {0, 0, 0});
    f.engine.RunFrames(1);
    gone->sprite = nullptr;  // the only owner of its texture
    // Capture is called directly, since Frame would run another frame without the sprite and the
    // check would pass without meeting the stale draw.
    auto after = f.system->Capture();
    ASSERT_TRUE(after);
    EXPECT_EQ(after->At(640, 360), kBackground) << "a freed picture is left out, not read";
    EXPECT_EQ(after->At(940, 360), kRed);
}

}  // namespace
}  // namespace rb
