/*
 * Checks how a 1280x720 canvas is fitted into a window: one scale for both axes, the picture
 * centred, bars in whatever is left. Positions and sizes are compared as exact pixels, so a change
 * in rounding shows up here. Points are also mapped both ways between canvas and window.
 */
#include <gtest/gtest.h>

#include "engine/render/Letterbox.h"

namespace rb {
namespace {

TEST(Letterbox, FitsTheCanvasIntoWindowsOfManyShapes) {
    struct Case {
        int w, h;
        float scale;
        int x, y, width, height;
    };
    // The scale is the smaller of w / 1280 and h / 720. For 720x1280 that is 0.5625, giving height
    // 405, and (1280 - 405) / 2 = 437.5 drops to 437.
    const Case cases[] = {
        {1280, 720, 1.0f, 0, 0, 1280, 720},
        {1920, 1080, 1.5f, 0, 0, 1920, 1080},
        {640, 360, 0.5f, 0, 0, 640, 360},
        {1920, 1200, 1.5f, 0, 60, 1920, 1080},   // 16:10: bars top and bottom
        {2560, 1080, 1.5f, 320, 0, 1920, 1080},  // ultra-wide: bars left and right
        {720, 1280, 0.5625f, 0, 437, 720, 405},  // portrait phone
        {1281, 720, 1.0f, 0, 0, 1280, 720},      // one spare column stays a bar
    };
    for (const Case& c : cases) {
        Letterbox lb = Letterbox::Fit(c.w, c.h);
        EXPECT_FLOAT_EQ(lb.scale, c.scale) << c.w << "x" << c.h;
        EXPECT_EQ(lb.width, c.width) << c.w << "x" << c.h;
        EXPECT_EQ(lb.height, c.height) << c.w << "x" << c.h;
        EXPECT_EQ(lb.x, c.x) << c.w << "x" << c.h;
        EXPECT_EQ(lb.y, c.y) << c.w << "x" << c.h;
    }
}

TEST(Letterbox, CanvasCornersMapToThePictureCornersAndBack) {
    Letterbox lb = Letterbox::Fit(2560, 1080);
    // Canvas y goes up and window y goes down, so canvas y 0 maps to row 1080. The far corner's x
    // is 320 + 1280 x 1.5 = 2240.
    EXPECT_EQ(lb.CanvasToWindow({0, 0}), (Vector2{320, 1080})) << "canvas bottom-left is the picture's bottom-left";
    EXPECT_EQ(lb.CanvasToWindow({1280, 720}), (Vector2{2240, 0}));
    Vector2 back = lb.WindowToCanvas(lb.CanvasToWindow({100, 200}));
    EXPECT_FLOAT_EQ(back.x, 100);
    EXPECT_FLOAT_EQ(back.y, 200);
}

TEST(Letterbox, MinimisedWindowGivesNothingToDrawAndNoDivisionByZero) {
    // One side that is zero or negative is enough to make the whole picture empty.
    for (auto [w, h] : {std::pair{0, 0}, std::pair{0, 720}, std::pair{1280, 0}, std::pair{-5, 100}}) {
        Letterbox lb = Letterbox::Fit(w, h);
        EXPECT_EQ(lb.width, 0);
        EXPECT_EQ(lb.height, 0);
        EXPECT_EQ(lb.WindowToCanvas({10, 10}), (Vector2{}));
    }
}

}  // namespace
}  // namespace rb
