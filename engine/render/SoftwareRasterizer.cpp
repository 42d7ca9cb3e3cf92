/*
 * Fills rectangles and blends textured, coloured triangles into a picture in memory. DrawTriangles
 * clips to the target once, then walks the index list, trying six indices at a time as an upright
 * rectangle through TryQuad and Quad, and falling back to Triangle for three. Both paths fill a
 * pixel by its centre: one on the left or top edge counts, one on the right or bottom edge does
 * not. Texture and vertex colours are multiplied as bytes, and the nearest texel is used, with
 * coordinates clamped to the texture's edge.
 */
#include "engine/render/SoftwareRasterizer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/render/Texture.h"

namespace rb {
namespace {

// x / 255 rounded down without a division, for products of two bytes. 255 * 255 = 65025 gives
// (65025 + 1 + 254) >> 8 = 255, so full times full stays full, while 254 gives 0.
inline uint32_t Div255(uint32_t x) { return (x + 1 + (x >> 8)) >> 8; }

// Pixels as 32-bit words: r in the low byte, then g, b, a (the layout of Rgba8 in memory).
inline uint32_t Load(const Rgba8& p) {
    // Copying the four bytes avoids the aliasing and alignment trouble of reading the pixel
    // through a uint32_t pointer.
    uint32_t w;
    std::memcpy(&w, &p, 4);
    return w;
}
inline void Store(Rgba8& p, uint32_t w) { std::memcpy(static_cast<void*>(&p), &w, 4); }

// Blends colour (r, g, b) with alpha a (0..255) over dst. Red and blue blend side by side in one
// word. The frame is opaque, so the result's alpha is always full.
inline void Blend(Rgba8& dst, uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
    if (a == 0) return;
    const uint32_t s = r | (g << 8) | (b << 16);
    if (a >= 255) {
        Store(dst, s | 0xFF000000u);
        return;
    }
    const uint32_t d = Load(dst);
    const uint32_t ia = 255 - a;
    // Each 16-bit lane holds at most 255 * a + 255 * (255 - a) = 65025, so red cannot carry into
    // blue.
    uint32_t rb = (s & 0x00FF00FFu) * a + (d & 0x00FF00FFu) * ia;
    // Div255 on both lanes at once; the inner mask keeps blue's low bits out of red's lane. Red
    // 200 at alpha 128 over red 100 is 25600 + 12700 = 38300, and (38300 + 1 + 149) >> 8 = 150.
    rb = ((rb + 0x00010001u + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
    uint32_t gg = ((s >> 8) & 0xFFu) * a + ((d >> 8) & 0xFFu) * ia;
    gg = Div255(gg);
    Store(dst, rb | (gg << 8) | 0xFF000000u);
}

// Values outside 0..1 saturate, the rest round to the nearest byte: 0.5 becomes 128.
inline uint32_t Byte(float v) { return v <= 0 ? 0u : v >= 1 ? 255u : static_cast<uint32_t>(v * 255.0f + 0.5f); }

// Clips to a picture of w by h pixels. A rectangle wholly outside comes back with a zero side, not
// a negative one, which is what the callers test for. At x = -10 with width 30, a wide enough
// target leaves x = 0 and width 20.
PixelRect Intersect(const PixelRect& a, int w, int h) {
    int x0 = std::max(a.x, 0), y0 = std::max(a.y, 0);
    int x1 = std::min(a.x + a.w, w), y1 = std::min(a.y + a.h, h);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

}  // namespace

// Overwrites instead of blending, so the colour's alpha is stored as given. The first row is set
// pixel by pixel and then copied to the rows below it.
void SoftwareRasterizer::Fill(const PixelRect& rect, Rgba8 colour) {
    PixelRect r = Intersect(rect, target_->width(), target_->height());
    if (r.w == 0 || r.h == 0) return;
    auto& px = target_->pixels();
    const size_t w = static_cast<size_t>(target_->width());
    Rgba8* first = &px[static_cast<size_t>(r.y) * w + static_cast<size_t>(r.x)];
    for (int x = 0; x < r.w; ++x) first[x] = colour;
    for (int y = 1; y < r.h; ++y) std::memcpy(static_cast<void*>(first + y * w), first, static_cast<size_t>(r.w) * 4);
}

void SoftwareRasterizer::DrawTriangles(const Texture& texture, const Vertex2D* vertices, const uint32_t* indices,
                                       size_t indexCount, const PixelRect& clipIn) {
    // The code below relies on at least one texel: Triangle reads src[0] unasked, and the clamps
    // need tw - 1 and th - 1 to be 0 or more.
    if (texture.width() == 0 || texture.height() == 0) return;
    PixelRect clip = Intersect(clipIn, target_->width(), target_->height());
    if (clip.w == 0 || clip.h == 0) return;
    size_t i = 0;
    while (i + 3 <= indexCount) {
        // After a failed try the walk moves on by one triangle, not two, so a rectangle that
        // follows a lone triangle is still found. One or two indices left at the end are ignored.
        if (i + 6 <= indexCount && TryQuad(texture, vertices, indices + i, clip)) {
            i += 6;
            continue;
        }
        Triangle(texture, vertices[indices[i]], vertices[indices[i + 1]], vertices[indices[i + 2]], clip);
        i += 3;
    }
}

// Two triangles (a,b,c) and (a,c,d) that form an axis-aligned rectangle with axis-aligned
// texture coordinates and one colour.
bool SoftwareRasterizer::TryQuad(const Texture& texture, const Vertex2D* v, const uint32_t* idx, const PixelRect& clip) {
    // Corners match by index or by value, so rectangles with six separate vertices qualify as well
    // as those sharing four.
    auto same = [&](uint32_t i, uint32_t j) {
        return i == j || (v[i].position == v[j].position && v[i].uv == v[j].uv && v[i].color == v[j].color);
    };
    // The pattern is that of indices 0 1 2 0 2 3: the second triangle starts at a, goes on to c,
    // and brings the one new corner d.
    if (!same(idx[3], idx[0]) || !same(idx[4], idx[2])) return false;
    const Vertex2D& a = v[idx[0]];
    const Vertex2D& b = v[idx[1]];
    const Vertex2D& c = v[idx[2]];
    const Vertex2D& d = v[idx[5]];
    if (!(a.color == b.color && a.color == c.color && a.color == d.color)) return false;
    // Either a-b runs along x (a,b share y) or along y.
    bool alongX = a.position.y == b.position.y && c.position.y == d.position.y && a.position.x == d.position.x &&
                  b.position.x == c.position.x && a.uv.y == b.uv.y && c.uv.y == d.uv.y && a.uv.x == d.uv.x &&
                  b.uv.x == c.uv.x;
    // A rectangle listed with its vertical edge first also ends here and is drawn as two
    // triangles.
    if (!alongX) return false;
    float x0 = a.position.x, x1 = b.position.x, y0 = a.position.y, y1 = c.position.y;
    float u0 = a.uv.x, u1 = b.uv.x, v0 = a.uv.y, v1 = c.uv.y;
    // The ends are put in rising order together with their texture coordinates, so a mirrored
    // picture stays mirrored: x from 50 to 10 with u from 0 to 1 becomes 10 to 50 with u from 1 to
    // 0. The same goes for y below, which a map with a negative y scale turns over.
    if (x0 > x1) {
        std::swap(x0, x1);
        std::swap(u0, u1);
    }
    if (y0 > y1) {
        std::swap(y0, y1);
        std::swap(v0, v1);
    }
    Quad(texture, x0, y0, x1, y1, u0, v0, u1, v1, a.color, clip);
    return true;
}

void SoftwareRasterizer::Quad(const Texture& texture, float x0, float y0, float x1, float y1, float u0, float v0,
                              float u1, float v1, Color colour, const PixelRect& clip) {
    // Pixels whose centres fall in [x0, x1) x [y0, y1).
    int px0 = std::max(clip.x, static_cast<int>(std::ceil(x0 - 0.5f)));
    // ceil(x - 0.5) is the first pixel whose centre is at or past x, here used as an exclusive
    // end. From 10.2 to 12.5 the bounds are ceil(9.7) = 10 and ceil(12.0) = 12, so pixels 10 and
    // 11 are filled.
    int px1 = std::min(clip.x + clip.w, static_cast<int>(std::ceil(x1 - 0.5f)));
    int py0 = std::max(clip.y, static_cast<int>(std::ceil(y0 - 0.5f)));
    int py1 = std::min(clip.y + clip.h, static_cast<int>(std::ceil(y1 - 0.5f)));
    // Also keeps the divisions below from dividing by zero, since a rectangle without width or
    // height covers no centre.
    if (px0 >= px1 || py0 >= py1) return;
    const Image& tex = texture.image();
    const int tw = tex.width(), th = tex.height();
    const uint32_t cr = Byte(colour.r), cg = Byte(colour.g), cb = Byte(colour.b), ca = Byte(colour.a);
    if (ca == 0) return;
    const bool plain = cr == 255 && cg == 255 && cb == 255;
    // u depends on x alone in an upright rectangle, so the texel column of each pixel is worked
    // out once and used again for every row.
    columns_.resize(static_cast<size_t>(px1 - px0));
    const float du = (u1 - u0) / (x1 - x0), dv = (v1 - v0) / (y1 - y0);
    for (int x = px0; x < px1; ++x) {
        // Sampled at the pixel's centre. With x0 = 0, 8 pixels across and 4 texels, x = 3 gives u
        // = 3.5 / 8 = 0.4375, and 0.4375 * 4 = 1.75 picks column 1.
        float u = u0 + (x + 0.5f - x0) * du;
        columns_[static_cast<size_t>(x - px0)] = std::clamp(static_cast<int>(std::floor(u * tw)), 0, tw - 1);
    }
    auto& dst = target_->pixels();
    const auto& src = tex.pixels();
    const int dw = target_->width();
    const bool solidTexture = tw == 1 && th == 1;
    for (int y = py0; y < py1; ++y) {
        float v = v0 + (y + 0.5f - y0) * dv;
        int ty = std::clamp(static_cast<int>(std::floor(v * th)), 0, th - 1);
        const Rgba8* srow = &src[static_cast<size_t>(ty) * tw];
        Rgba8* drow = &dst[static_cast<size_t>(y) * dw];
        if (solidTexture) {
            const Rgba8 s = srow[0];
            uint32_t a = Div255(s.a * ca);
            uint32_t r = Div255(s.r * cr), g = Div255(s.g * cg), b = Div255(s.b * cb);
            // An opaque result hides what was there, so the row is filled without reading the
            // target.
            if (a >= 255) {
                std::fill(drow + px0, drow + px1, Rgba8{static_cast<uint8_t>(r), static_cast<uint8_t>(g),
                                                        static_cast<uint8_t>(b), 255});
            } else {
                for (int x = px0; x < px1; ++x) Blend(drow[x], r, g, b, a);
            }
            continue;
        }
        const int* cols = columns_.data() - px0;
        // An untinted, fully opaque colour leaves the texels as they are, which saves four
        // multiplications per pixel.
        if (plain && ca == 255) {
            for (int x = px0; x < px1; ++x) {
                const Rgba8 s = srow[cols[x]];
                Blend(drow[x], s.r, s.g, s.b, s.a);
            }
        } else {
            for (int x = px0; x < px1; ++x) {
                const Rgba8 s = srow[cols[x]];
                uint32_t a = Div255(s.a * ca);
                if (a == 0) continue;
                Blend(drow[x], Div255(s.r * cr), Div255(s.g * cg), Div255(s.b * cb), a);
            }
        }
    }
}

void SoftwareRasterizer::Triangle(const Texture& texture, const Vertex2D& a, const Vertex2D& b, const Vertex2D& c,
                                  const PixelRect& clip) {
    // Twice the signed area: corners (0,0), (4,0), (0,4) give 16. Its sign tells the winding.
    // Nearly flat triangles are dropped because the planes below divide by it.
    const float area = (b.position.x - a.position.x) * (c.position.y - a.position.y) -
                       (b.position.y - a.position.y) * (c.position.x - a.position.x);
    if (std::fabs(area) < 1e-6f) return;
    // Attribute planes: value(x, y) = gx * x + gy * y + k, from the three corners.
    auto plane = [&](float fa, float fb, float fc, float& gx, float& gy, float& k) {
        // For corners (0,0), (4,0), (0,4) with values 0, 1, 0, gx = (1 * 4 - 0) / 16 = 0.25, gy =
        // 0 and k = 0, so the value at x = 2 is 0.5.
        gx = ((fb - fa) * (c.position.y - a.position.y) - (fc - fa) * (b.position.y - a.position.y)) / area;
        gy = ((fc - fa) * (b.position.x - a.position.x) - (fb - fa) * (c.position.x - a.position.x)) / area;
        k = fa - gx * a.position.x - gy * a.position.y;
    };
    float attr[6][3];  // u, v, r, g, b, a
    const float va[6] = {a.uv.x, a.uv.y, a.color.r, a.color.g, a.color.b, a.color.a};
    const float vb[6] = {b.uv.x, b.uv.y, b.color.r, b.color.g, b.color.b, b.color.a};
    const float vc[6] = {c.uv.x, c.uv.y, c.color.r, c.color.g, c.color.b, c.color.a};
    for (int i = 0; i < 6; ++i) plane(va[i], vb[i], vc[i], attr[i][0], attr[i][1], attr[i][2]);

    const float minY = std::min({a.position.y, b.position.y, c.position.y});
    const float maxY = std::max({a.position.y, b.position.y, c.position.y});
    int py0 = std::max(clip.y, static_cast<int>(std::ceil(minY - 0.5f)));
    int py1 = std::min(clip.y + clip.h, static_cast<int>(std::ceil(maxY - 0.5f)));
    const Vertex2D* p[3] = {&a, &b, &c};
    // Multiplying by the sign lets both windings pass the same inside test, so neither is culled.
    const float sign = area > 0 ? 1.0f : -1.0f;
    const Image& tex = texture.image();
    const int tw = tex.width(), th = tex.height();
    const auto& src = tex.pixels();
    auto& dst = target_->pixels();
    const int dw = target_->width();
    const bool solidTexture = tw == 1 && th == 1;
    // One colour over a one-pixel texture (panels, beams, wipes): no per-pixel interpolation.
    const bool flat = a.color == b.color && a.color == c.color;
    const Rgba8 s0 = src[0];
    // The finished colour for the case of one colour over one texel; other cases do not use it.
    const uint32_t fa = Div255(s0.a * Byte(a.color.a)), fr = Div255(s0.r * Byte(a.color.r)),
                   fg = Div255(s0.g * Byte(a.color.g)), fb = Div255(s0.b * Byte(a.color.b));

    for (int y = py0; y < py1; ++y) {
        const float yc = y + 0.5f;
        // The row's span starts unbounded, and each slanted edge can then pull in one of its ends.
        float xl = -1e30f, xr = 1e30f;
        bool empty = false;
        // Inside when every edge function (times the winding sign) is >= 0.
        for (int e = 0; e < 3 && !empty; ++e) {
            const Vector2& p0 = p[e]->position;
            const Vector2& p1 = p[(e + 1) % 3]->position;
            // E(x) = (p1.x - p0.x) * (yc - p0.y) - (p1.y - p0.y) * (x - p0.x)
            float A = -(p1.y - p0.y) * sign;
            // The edge function written as A * x + B. For corners (0,0), (4,0), (0,4) at yc = 1.5,
            // the edge from (4,0) to (0,4) has A = -4 and B = -6 + 16 = 10, so it ends the span at
            // x = 2.5; the edge along x = 0 starts it at 0. Pixels 0 and 1 are filled.
            float B = (p1.x - p0.x) * (yc - p0.y) * sign + (p1.y - p0.y) * p0.x * sign;
            // A level edge has no crossing to divide for: the whole row is on one side of it, and
            // B tells which.
            if (std::fabs(A) < 1e-12f) {
                if (B < 0) empty = true;
                continue;
            }
            float x = -B / A;
            // With A above 0 the inside lies to the right of the crossing, so it bounds the span
            // on the left.
            if (A > 0) xl = std::max(xl, x);
            else xr = std::min(xr, x);
        }
        if (empty || xl >= xr) continue;
        int px0 = std::max(clip.x, static_cast<int>(std::ceil(xl - 0.5f)));
        int px1 = std::min(clip.x + clip.w, static_cast<int>(std::ceil(xr - 0.5f)));
        if (px0 >= px1) continue;
        // The attributes are evaluated at the first pixel left after clipping, so clipping does
        // not shift the texture or the colours. From there they only need adding per pixel.
        const float xc = px0 + 0.5f;
        float val[6], step[6];
        for (int i = 0; i < 6; ++i) {
            val[i] = attr[i][0] * xc + attr[i][1] * yc + attr[i][2];
            step[i] = attr[i][0];
        }
        Rgba8* drow = &dst[static_cast<size_t>(y) * dw];
        if (flat && solidTexture) {
            for (int x = px0; x < px1; ++x) Blend(drow[x], fr, fg, fb, fa);
            continue;
        }
        if (flat) {
            // A turned sprite: only the texture coordinates change along the span.
            const uint32_t cr = Byte(a.color.r), cg = Byte(a.color.g), cb = Byte(a.color.b), ca = Byte(a.color.a);
            const bool plain = cr == 255 && cg == 255 && cb == 255 && ca == 255;
            float uu = val[0] * tw, vv = val[1] * th;
            const float du = step[0] * tw, dv = step[1] * th;
            for (int x = px0; x < px1; ++x, uu += du, vv += dv) {
                // The cast rounds toward zero where floor would round down, but they differ only
                // for negative values, which the clamp turns into 0 either way.
                int tx = std::clamp(static_cast<int>(uu), 0, tw - 1);
                int ty = std::clamp(static_cast<int>(vv), 0, th - 1);
                const Rgba8 t = src[static_cast<size_t>(ty) * tw + tx];
                if (plain) Blend(drow[x], t.r, t.g, t.b, t.a);
                else Blend(drow[x], Div255(t.r * cr), Div255(t.g * cg), Div255(t.b * cb), Div255(t.a * ca));
            }
            continue;
        }
        for (int x = px0; x < px1; ++x) {
            Rgba8 s = src[0];
            if (!solidTexture) {
                int tx = std::clamp(static_cast<int>(std::floor(val[0] * tw)), 0, tw - 1);
                int ty = std::clamp(static_cast<int>(std::floor(val[1] * th)), 0, th - 1);
                s = src[static_cast<size_t>(ty) * tw + tx];
            }
            // Byte also limits interpolated colours that rounding has carried slightly outside
            // 0..1.
            uint32_t alpha = Div255(s.a * Byte(val[5]));
            if (alpha)
                Blend(drow[x], Div255(s.r * Byte(val[2])), Div255(s.g * Byte(val[3])), Div255(s.b * Byte(val[4])), alpha);
            // Steps even past a transparent pixel; otherwise the rest of the span would be drawn
            // with values that lag behind.
            for (int i = 0; i < 6; ++i) val[i] += step[i];
        }
    }
}

}  // namespace rb
