/*
 * Draws indexed triangles into small images through the software rasterizer, with no engine or
 * camera, and checks the pixels. Coordinates are target pixels with y down, and the last argument
 * of DrawTriangles limits where pixels may be written. The tests cover blending along a shared
 * edge, nearest sampling under a clip, and triangles that have no area, miss the target or dwarf
 * it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "engine/render/SoftwareRasterizer.h"
#include "engine/render/Texture.h"

namespace rb {
namespace {

constexpr Rgba8 kBlack{0, 0, 0, 255};

// Counts pixels by their red value.
std::map<int, int> RedHistogram(const Image& img) {
    // The map is sorted by red value, so the test can take the brightest red from rbegin.
    std::map<int, int> h;
    for (const Rgba8& p : img.pixels()) ++h[p.r];
    return h;
}

TEST(SoftwareRasterizer, TrianglesSharingAnEdgeBlendEveryPixelExactlyOnce) {
    // A half-transparent square turned by various angles, drawn as two triangles: a pixel on the
    // shared diagonal blended twice would come out brighter than the rest.
    for (float degrees : {0.0f, 10.0f, 45.0f, 77.0f}) {
        Image target(64, 64, kBlack);
        SoftwareRasterizer raster(target);
        const float a = degrees * kDeg2Rad;
        // The turned corners reach 20 x sqrt(2), about 28.3, from this centre, so at every angle
        // the square fits in the 64 x 64 target and its full area can be counted.
        const Vector2 c{32, 32};
        auto corner = [&](float x, float y) {
            return c + Vector2{x * std::cos(a) - y * std::sin(a), x * std::sin(a) + y * std::cos(a)};
        };
        const Color half(1, 0, 0, 0.5f);
        // Colours differ by corner in blue only so the quad fast path is not taken.
        Vertex2D v[4] = {{corner(-20, -20), {0, 0}, half}, {corner(20, -20), {1, 0}, half},
                         {corner(20, 20), {1, 1}, Color(1, 0, 0.001f, 0.5f)}, {corner(-20, 20), {0, 1}, half}};
        const uint32_t idx[6] = {0, 1, 2, 0, 2, 3};
        raster.DrawTriangles(*Texture::White(), v, idx, 6, {0, 0, 64, 64});
        auto h = RedHistogram(target);
        // One blend over black gives 255 x 0.5, about 128; a second would give about 191 and add a
        // third entry.
        EXPECT_EQ(h.size(), 2u) << degrees << " degrees: only black and one blended red";
        EXPECT_NEAR(h.rbegin()->first, 128, 1) << degrees;
        EXPECT_NEAR(h.rbegin()->second, 1600, 90) << degrees << " degrees: area of a 40 x 40 square";
    }
}

TEST(SoftwareRasterizer, QuadPathSamplesNearestAndRespectsTheClip) {
    Image tex(2, 1);
    tex.Set(0, 0, {255, 0, 0, 255});
    tex.Set(1, 0, {0, 0, 255, 255});
    Texture texture("two", std::move(tex));
    Image target(40, 10, kBlack);
    SoftwareRasterizer raster(target);
    const Color white = Color::white();
    Vertex2D v[4] = {{{0, 10}, {0, 1}, white}, {{40, 10}, {1, 1}, white}, {{40, 0}, {1, 0}, white},
                     {{0, 0}, {0, 0}, white}};
    const uint32_t idx[6] = {0, 1, 2, 0, 2, 3};
    // The clip keeps columns 5..34. Taken at pixel centres, column 19 has u = 19.5 / 40, below 0.5
    // and so red, and column 20 has u = 20.5 / 40, above it and so blue.
    raster.DrawTriangles(texture, v, idx, 6, {5, 0, 30, 10});
    EXPECT_EQ(target.At(2, 5), kBlack) << "left of the clip";
    EXPECT_EQ(target.At(6, 5), (Rgba8{255, 0, 0, 255}));
    EXPECT_EQ(target.At(19, 5), (Rgba8{255, 0, 0, 255}));
    EXPECT_EQ(target.At(20, 5), (Rgba8{0, 0, 255, 255})) << "second texel starts half way";
    EXPECT_EQ(target.At(36, 5), kBlack) << "right of the clip";
}

TEST(SoftwareRasterizer, DegenerateAndOffTargetGeometryDrawsNothing) {
    Image target(16, 16, kBlack);
    SoftwareRasterizer raster(target);
    const Color c = Color::white();
    Vertex2D line[3] = {{{0, 0}, {}, c}, {{8, 8}, {}, c}, {{16, 16}, {}, c}};
    Vertex2D far[3] = {{{-900, -900}, {}, c}, {{-800, -900}, {}, c}, {{-850, -800}, {}, c}};
    // Twice its area is 2e7 x 2e7 = 4e14, far beyond a 32-bit integer, so the inside test must
    // keep its sign at this size.
    Vertex2D huge[3] = {{{-1e7f, -1e7f}, {}, c}, {{1e7f, -1e7f}, {}, c}, {{0, 1e7f}, {}, c}};
    const uint32_t idx[3] = {0, 1, 2};
    raster.DrawTriangles(*Texture::White(), line, idx, 3, {0, 0, 16, 16});
    raster.DrawTriangles(*Texture::White(), far, idx, 3, {0, 0, 16, 16});
    for (const Rgba8& p : target.pixels()) ASSERT_EQ(p, kBlack);
    raster.DrawTriangles(*Texture::White(), huge, idx, 3, {0, 0, 16, 16});
    for (const Rgba8& p : target.pixels()) ASSERT_EQ(p, (Rgba8{255, 255, 255, 255})) << "covers, clipped";
}

}  // namespace
}  // namespace rb
