#pragma once
// What a frame draws, before it reaches the device: textured triangles with a sort key. World
// renderers fill one list in world units; interface canvases fill a ScreenDrawList in canvas
// units (1280x720, origin bottom-left, y up). The frame then sorts and batches them.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Sprite.h"

namespace rb {

class Texture;

struct Vertex2D {
    Vector2 position;   // world units or canvas units, by list
    Vector2 uv;         // 0..1 across the texture
    Color color;
};

// Four corners in drawing order bottom-left, bottom-right, top-right, top-left.
struct Quad {
    Vector2 corners[4];
    Rect uv{0, 0, 1, 1};   // x,y = top-left uv; width,height span (v grows downward)
    Color color;
};

// Order of drawing: lower keys first.
struct SortKey {
    int layer = 0;       // sorting layer's order (or canvas sorting order)
    int order = 0;       // order in layer
    float depth = 0;     // world z: larger z is farther and draws earlier
    uint32_t sequence = 0;  // submission order, keeps the sort stable
};

struct DrawItem {
    SortKey key;
    const Texture* texture = nullptr;
    uint32_t firstIndex = 0, indexCount = 0;    // triangles: 3 indices each, into vertices()
    std::optional<Rect> clip;                   // in the list's own units
};

class DrawList {
public:
    void Clear();
    // Everything until the next SetKey draws with this key (the sequence is added by the list).
    void SetKey(int layer, int order, float depth = 0);
    void SetClip(std::optional<Rect> clip) { clip_ = clip; }
    // The part of the world in view, grown by a margin, while world renderers draw: a renderer
    // of many pieces (terrain, tiled fills) leaves out the pieces outside it. None: draw all.
    void SetCullRect(std::optional<Rect> rect) { cull_ = rect; }
    const std::optional<Rect>& cullRect() const { return cull_; }
    static constexpr float kCullMargin = 1.0f;  // world units around the view

    void AddQuad(const Texture& texture, const Quad& quad);
    // A quad of one colour.
    void AddRect(const Rect& rect, Color color);
    void AddTriangles(const Texture& texture, const Vertex2D* vertices, size_t count);
    // A sprite's region stretched over an axis-aligned rectangle.
    void AddSprite(const Sprite& sprite, const Rect& rect, Color color, bool flipX = false, bool flipY = false);

    const std::vector<DrawItem>& items() const { return items_; }
    const std::vector<Vertex2D>& vertices() const { return vertices_; }
    const std::vector<uint32_t>& indices() const { return indices_; }
    std::vector<DrawItem>& items() { return items_; }
    // Orders the items by key (stable for equal keys).
    void Sort();
    // Keeps a texture made for this frame (a text) alive until Clear.
    void Retain(std::shared_ptr<const Texture> texture) { retained_.push_back(std::move(texture)); }

private:
    // Starts (or extends, when texture, key and clip match the last item) an item.
    DrawItem& Open(const Texture& texture);
    SortKey key_;
    uint32_t sequence_ = 0;
    std::optional<Rect> clip_;
    std::optional<Rect> cull_;
    std::vector<DrawItem> items_;
    std::vector<Vertex2D> vertices_;
    std::vector<uint32_t> indices_;
    std::vector<std::shared_ptr<const Texture>> retained_;
    bool keyChanged_ = true;
};

enum class TextAlign { Left, Center, Right };
enum class TextVerticalAlign { Top, Middle, Bottom };

struct TextStyle {
    float fontSize = 32;          // canvas px (or px per world unit x 1/100 in the world)
    bool bold = false;
    Color color = Color::white();
    TextAlign align = TextAlign::Center;
    TextVerticalAlign verticalAlign = TextVerticalAlign::Middle;
    bool wrap = false;            // wrap words at the box width
    float lineSpacing = 1.0f;     // times the font's line height
    std::optional<Color> outline; // drawn 2 px around the glyphs
};

// The interface's drawing surface for one frame. Canvases draw in their sorting order; inside a
// canvas, later calls draw over earlier ones.
class ScreenDrawList {
public:
    explicit ScreenDrawList(DrawList& list) : list_(&list) {}

    static constexpr float kCanvasWidth = 1280.0f;
    static constexpr float kCanvasHeight = 720.0f;

    // Sorting order of the canvas whose calls follow.
    void BeginCanvas(int sortingOrder);
    void FillRect(const Rect& rect, Color color);
    // A rounded panel (radius in canvas px), for widgets without a sprite.
    void FillRoundedRect(const Rect& rect, float radius, Color color);
    void DrawSprite(const Sprite& sprite, const Rect& rect, Color color = Color::white());
    void DrawQuad(const Texture& texture, const Quad& quad) { list_->AddQuad(texture, quad); }
    void DrawTriangles(const Texture& texture, const Vertex2D* vertices, size_t count) {
        list_->AddTriangles(texture, vertices, count);
    }
    // Text laid out in `box`; returns the size the text took.
    Vector2 DrawText(std::string_view text, const Rect& box, const TextStyle& style);
    // Only the part inside `clip` (canvas units) draws, until PopClip. Clips nest by intersection.
    void PushClip(const Rect& clip);
    void PopClip();

    DrawList& list() { return *list_; }

private:
    DrawList* list_;
    std::vector<Rect> clips_;
};

}  // namespace rb
