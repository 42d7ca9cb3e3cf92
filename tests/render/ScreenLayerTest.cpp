/*
 * Checks that screen layers are drawn over the world, sorted among themselves by their own order,
 * and that clips nest and end properly. Panel is a minimal layer that fills one rectangle;
 * rendered frames show the result in pixels, while the last part inspects a draw list without
 * rendering. Rectangles are in canvas units with y up, so canvas y becomes image row 720 - y.
 */
#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "engine/render/DrawList.h"
#include "engine/render/ScreenLayer.h"

namespace rb {
namespace {

constexpr Rgba8 kRed{255, 0, 0, 255};
constexpr Rgba8 kGreen{0, 255, 0, 255};
constexpr Rgba8 kBlue{0, 0, 255, 255};

// Fills a rectangle (canvas units), optionally inside a clip.
class Panel final : public ScreenLayer {
public:
    int order = 0;
    Rect rect;
    Color colour;
    std::optional<Rect> clip;
    int ScreenSortingOrder() const override { return order; }
    void DrawScreen(ScreenDrawList& draw) override {
        if (clip) draw.PushClip(*clip);
        draw.FillRect(rect, colour);
        if (clip) draw.PopClip();
    }
};

Panel* AddPanel(test::RenderFixture& f, int order, Rect rect, Color colour) {
    auto* p = f.scene->CreateObject("panel")->AddComponent<Panel>();
    p->order = order;
    p->rect = rect;
    p->colour = colour;
    return p;
}

TEST(ScreenLayers, DrawOverTheWorldInSortingOrderWhateverTheirSceneOrder) {
    test::RenderFixture f;
    auto* sprite = f.AddSprite("world", test::SolidSprite(kBlue), {0, 0, 0});
    sprite->sortingLayerName = "Foreground";
    sprite->sortingOrder = 30000;  // no world order reaches above the interface
    // The higher order is added first, so drawing in creation order would leave red on top and
    // fail at (650, 360), a point inside both panels and the sprite.
    AddPanel(f, 5, {600, 300, 100, 100}, Color(0, 1, 0, 1));
    AddPanel(f, -3, {560, 340, 100, 100}, Color(1, 0, 0, 1));
    Image frame = f.Frame();
    EXPECT_EQ(frame.At(650, 360), kGreen) << "order 5 over order -3";
    EXPECT_EQ(frame.At(580, 340), kRed) << "order -3 over the world";
    EXPECT_EQ(frame.At(685, 312), kBlue) << "the world where no panel covers it";
}

TEST(ScreenLayers, ClipsNestByIntersectionAndEndWithTheirLayer) {
    test::RenderFixture f;
    Panel* clipped = AddPanel(f, 0, {0, 0, 1280, 720}, Color(1, 0, 0, 1));
    clipped->clip = Rect{100, 100, 200, 100};  // canvas y up: rows 520..619 from the top
    AddPanel(f, 1, {1000, 600, 100, 100}, Color(0, 1, 0, 1));  // not clipped by the layer before
    Image frame = f.Frame();
    EXPECT_EQ(frame.At(150, 570), kRed);
    EXPECT_EQ(frame.At(50, 570), (Rgba8{0, 0, 64, 255})) << "left of the clip";
    EXPECT_EQ(frame.At(150, 450), (Rgba8{0, 0, 64, 255})) << "above the clip";
    EXPECT_EQ(frame.At(1050, 70), kGreen);

    DrawList list;
    ScreenDrawList draw(list);
    draw.PushClip({0, 0, 100, 100});
    draw.PushClip({50, 50, 100, 100});
    draw.FillRect({0, 0, 10, 10}, Color::white());
    // The clip is the overlap of 0..100 and 50..150 on each axis, so 50..100. The fill lies
    // outside it, yet an item carrying that clip is still expected.
    ASSERT_TRUE(list.items().back().clip);
    EXPECT_EQ(*list.items().back().clip, (Rect{50, 50, 50, 50}));
    draw.PopClip();
    draw.PopClip();
    draw.PopClip();  // one too many is harmless
    draw.FillRect({0, 0, 10, 10}, Color(1, 0, 0, 1));
    // This fill needs an item of its own; joined to the clipped one it would still carry the clip.
    EXPECT_FALSE(list.items().back().clip);
}

}  // namespace
}  // namespace rb
