#pragma once
// One thing the interface asks the renderer to draw, in canvas units (1280x720, y up).
// Items come in draw order: the first lies at the bottom.
#include <optional>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace rb {

// Where text sits in its rectangle.
enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft,
                        LowerCenter, LowerRight };

struct UiDrawItem {
    enum class Kind { Quad, Text };
    Kind kind = Kind::Quad;
    Affine2 world;          // the widget's local space to canvas space
    Rect localRect;         // the part of the widget's rectangle to cover, in its local space
    Rect uv{0, 0, 1, 1};    // the part of the sprite shown there, as fractions (origin bottom left)
    Color color;            // final colour: own colour x tint x group alpha
    std::string sprite;     // sprite region name; empty draws a plain rectangle
    std::string text;
    int fontSize = 0;       // canvas units
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool bold = false;
    bool wrap = true;
    std::optional<Color> outline;
    int sortingLayer = 0;   // the order of its canvas' sorting layer
    int sortingOrder = 0;
};

}  // namespace rb
