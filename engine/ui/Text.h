#pragma once
// A text label laid out in the widget's rectangle.
#include <optional>
#include <string>

#include "engine/ui/Graphic.h"

namespace rb {

class Text : public Graphic {
public:
    std::string text;
    int fontSize = 32;  // canvas units
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool bold = false;
    bool wrap = true;                // break lines at the rectangle's width
    std::optional<Color> outline;    // drawn around the glyphs

    void SetText(std::string value) { text = std::move(value); }
    void AppendDraw(std::vector<UiDrawItem>& out) const override;
};

}  // namespace rb
