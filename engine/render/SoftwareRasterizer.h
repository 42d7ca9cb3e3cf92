#pragma once
// The headless back end's drawing: textured, vertex-coloured triangles alpha-blended into an
// Image, with nearest sampling. Axis-aligned quads (nearly every sprite, glyph and panel) take a
// row-copy fast path; everything else is scan-converted with half-open spans, so two triangles
// that share an edge never blend a pixel twice.
#include <cstdint>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/Image.h"

namespace rb {

class Texture;

struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
};

class SoftwareRasterizer {
public:
    explicit SoftwareRasterizer(Image& target) : target_(&target) {}

    void Fill(const PixelRect& rect, Rgba8 colour);
    // Vertices are in target pixels (origin top-left); indices make triangles.
    void DrawTriangles(const Texture& texture, const Vertex2D* vertices, const uint32_t* indices, size_t indexCount,
                       const PixelRect& clip);

private:
    bool TryQuad(const Texture& texture, const Vertex2D* v, const uint32_t* idx, const PixelRect& clip);
    void Quad(const Texture& texture, float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
              Color colour, const PixelRect& clip);
    void Triangle(const Texture& texture, const Vertex2D& a, const Vertex2D& b, const Vertex2D& c,
                  const PixelRect& clip);
    Image* target_;
    std::vector<int> columns_;
};

}  // namespace rb
