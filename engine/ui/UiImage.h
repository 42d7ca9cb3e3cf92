#pragma once
// A sprite region (or a plain coloured rectangle) stretched over the widget's rectangle, with
// an optional fill: only the first fillAmount of the width (or height) is drawn, as health and
// progress bars need.
#include <functional>
#include <optional>
#include <string>

#include "engine/ui/Graphic.h"

namespace rb {

enum class FillMethod { None, Horizontal, Vertical };
// Which edge a fill grows from.
enum class FillOrigin { Start, End };  // Start: left or bottom; End: right or top

class UiImage : public Graphic {
public:
    std::string spriteName;  // empty: a plain rectangle in `color`
    FillMethod fillMethod = FillMethod::None;
    FillOrigin fillOrigin = FillOrigin::Start;

    float fillAmount() const { return fillAmount_; }
    // Clamped to 0..1; a NaN (a bar fed 0/0) reads as empty.
    void SetFillAmount(float amount);

    // Sizes the rectangle to the sprite's own size; false (and unchanged) when it is unknown.
    bool SetNativeSize();

    // Looks up a sprite region's size in canvas units; the loaded atlases by default (null restores that).
    using SizeLookup = std::function<std::optional<Vector2>(const std::string& spriteName)>;
    static void SetSpriteSizeLookup(SizeLookup lookup);

    void AppendDraw(std::vector<UiDrawItem>& out) const override;

private:
    float fillAmount_ = 1.0f;
};

}  // namespace rb
