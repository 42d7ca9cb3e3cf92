/*
 * Checks text rasterising at two levels. The first tests ask the shared TextRasterizer directly
 * which characters it keeps and how large a text measures. The later ones put a Label component in
 * a scene, render a frame and count pixels by colour, so they depend on the fixed panel rectangle
 * that Label draws and that the pixel loops repeat.
 */
#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "engine/render/DrawList.h"
#include "engine/render/ScreenLayer.h"
#include "engine/render/TextRasterizer.h"

namespace rb {
namespace {

TEST(Text, FontFromTheBuildIsAvailable) { EXPECT_TRUE(TextRasterizer::Get().Available()); }

TEST(Text, CharactersNoFontHasAreDroppedCleanly) {
    struct Case {
        const char* name;
        std::string in, out;
    };
    // The split literal "a\x80" "b" is needed because a hex escape takes as many hex digits as
    // follow it, so "\x80b" would be read as one escape. In the control character case the byte
    // 0x01 and the tab together come out as a single space.
    const Case cases[] = {
        {"plain", "Level 7", "Level 7"},
        {"latin and symbols", "x2 \xE2\x98\x85 \xE2\x88\x9E", "x2 \xE2\x98\x85 \xE2\x88\x9E"},  // star, infinity
        {"emoji with selector and joiner", "Win\xF0\x9F\x8E\x89\xEF\xB8\x8F!", "Win!"},
        {"truncated sequence", "ok\xE2\x98", "ok"},
        {"stray continuation byte", "a\x80" "b", "ab"},
        {"control characters", "a\x01\tb", "a b"},
        {"line breaks stay", "one\ntwo", "one\ntwo"},
    };
    for (const Case& c : cases) EXPECT_EQ(TextRasterizer::Get().Printable(c.in), c.out) << c.name;
}

TEST(Text, MeasureGrowsWithSizeAndWrapsIntoLines) {
    TextStyle style;
    style.fontSize = 20;
    auto& text = TextRasterizer::Get();
    Vector2 small = text.Measure("Rollbound", style);
    style.fontSize = 40;
    Vector2 big = text.Measure("Rollbound", style);
    EXPECT_GT(small.x, 0);
    // Doubling the size from 20 to 40 should about double the width. The tolerance of 0.2 leaves
    // room for rounding in the glyph widths.
    EXPECT_NEAR(big.x / small.x, 2.0f, 0.2f);
    Vector2 one = text.Measure("a few words to wrap", style);
    style.wrap = true;
    // Half the unwrapped width cannot hold the whole text, so at least two lines must result. The
    // extra unit in the width check allows for rounding.
    Vector2 wrapped = text.Measure("a few words to wrap", style, one.x / 2);
    EXPECT_LE(wrapped.x, one.x / 2 + 1);
    EXPECT_GE(wrapped.y, one.y * 2);
    EXPECT_EQ(text.Measure("", style), (Vector2{}));
    EXPECT_EQ(text.Measure("\xF0\x9F\x8E\x89", style), (Vector2{})) << "a text of an emoji no font has is empty";
}

// Draws a black 200 x 100 panel and then its text in the same rectangle. The fill has to come
// first, or it would cover the glyphs.
class Label final : public ScreenLayer {
public:
    std::string text = "Play";
    std::optional<Color> outline;
    int ScreenSortingOrder() const override { return 0; }
    void DrawScreen(ScreenDrawList& draw) override {
        draw.FillRect({540, 310, 200, 100}, Color(0, 0, 0, 1));
        TextStyle style;
        style.fontSize = 48;
        style.color = Color(1, 1, 0, 1);
        style.outline = outline;
        draw.DrawText(text, {540, 310, 200, 100}, style);
    }
};

TEST(Text, ScreenTextIsDrawnOverItsPanelInItsColour) {
    test::RenderFixture f;
    f.scene->CreateObject("ui")->AddComponent<Label>();
    Image frame = f.Frame();
    int yellow = 0, black = 0;
    for (int y = 310; y < 410; ++y)
        for (int x = 540; x < 740; ++x) {
            Rgba8 p = frame.At(x, y);
            // The thresholds leave out blended edge pixels, which count as neither yellow nor
            // black. The panel has 200 * 100 = 20000 pixels, so more than 10000 black ones means
            // over half of it stays uncovered.
            if (p.r > 200 && p.g > 200 && p.b < 50) ++yellow;
            if (p.r == 0 && p.g == 0 && p.b == 0) ++black;
        }
    EXPECT_GT(yellow, 200) << "glyph pixels";
    EXPECT_GT(black, 10000) << "the panel around them";
    EXPECT_EQ(frame.At(100, 100), (Rgba8{0, 0, 64, 255}));
}

}  // namespace
}  // namespace rb

namespace rb {
namespace {

TEST(Text, OutlineRingsTheGlyphsWithoutCoveringThem) {
    // The scan window reaches 10 pixels past the panel on each side, so a ring that spills over
    // the edge is still counted.
    int counts[2][2] = {};  // [with outline][yellow, red]
    for (int withOutline = 0; withOutline < 2; ++withOutline) {
        test::RenderFixture f;
        auto* label = f.scene->CreateObject("ui")->AddComponent<Label>();
        if (withOutline) label->outline = Color(1, 0, 0, 1);
        Image frame = f.Frame();
        for (int y = 300; y < 420; ++y)
            for (int x = 530; x < 750; ++x) {
                Rgba8 p = frame.At(x, y);
                if (p.r > 200 && p.g > 200 && p.b < 50) ++counts[withOutline][0];
                if (p.r > 200 && p.g < 50 && p.b < 50) ++counts[withOutline][1];
            }
    }
    EXPECT_EQ(counts[0][1], 0) << "no red without an outline";
    EXPECT_GT(counts[1][1], 300) << "a red ring with one";
    // An outline painted over the glyphs would lower the yellow count. The allowed difference is a
    // tenth of the plain count, so 2000 yellow pixels may change by 200.
    EXPECT_NEAR(counts[1][0], counts[0][0], counts[0][0] / 10) << "the glyphs themselves stay yellow";
}

}  // namespace
}  // namespace rb
