#include <gtest/gtest.h>

#include <utility>

#include "engine/input/CanvasViewport.h"

namespace rb {
namespace {

TEST(CanvasViewport, MapsWindowPixelsToTheLetterboxedCanvas) {
    struct Case {
        float w, h;
        Vector2 pixel, canvas;
    };
    const Case cases[] = {
        {1280, 720, {0, 0}, {0, 720}},            // top left
        {1280, 720, {1280, 720}, {1280, 0}},      // bottom right
        {2560, 1440, {1280, 720}, {640, 360}},    // twice the size: centre
        {1600, 720, {160, 720}, {0, 0}},          // wide window: bars left and right of 160 px
        {1280, 1000, {640, 140}, {640, 720}},     // tall window: bars of 140 px above and below
        {1600, 720, {0, 360}, {-160, 360}},       // on the bar: outside the canvas, not clamped
    };
    for (const auto& c : cases) {
        CanvasViewport v{c.w, c.h};
        Vector2 got = v.WindowToCanvas(c.pixel);
        EXPECT_NEAR(got.x, c.canvas.x, 1e-3f) << c.w << "x" << c.h;
        EXPECT_NEAR(got.y, c.canvas.y, 1e-3f) << c.w << "x" << c.h;
        Vector2 back = v.CanvasToWindow(got);
        EXPECT_NEAR(back.x, c.pixel.x, 1e-3f);
        EXPECT_NEAR(back.y, c.pixel.y, 1e-3f);
    }
}

TEST(CanvasViewport, MinimisedWindowStaysFinite) {
    // A window can be collapsed one way only (a zero-height strip while it is dragged).
    for (auto [w, h] : {std::pair{0.0f, 0.0f}, std::pair{0.0f, 720.0f}, std::pair{1280.0f, 0.0f}}) {
        SCOPED_TRACE(testing::Message() << w << "x" << h);
        CanvasViewport v{w, h};
        EXPECT_TRUE(std::isfinite(v.Scale()) && v.Scale() > 0);
        for (Vector2 p : {v.WindowToCanvas({10, 10}), v.CanvasToWindow({640, 360}), v.NormalizedToCanvas({0.5f, 0.5f})})
            EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << p.x << ", " << p.y;
    }
}

}  // namespace
}  // namespace rb
