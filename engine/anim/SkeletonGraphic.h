#pragma once
// A skeleton shown in the interface (the ball on a skin board, a boss portrait on the health
// bar): draws the SkeletonAnimation on the same object in canvas units, with the widget's
// colour and its canvas groups applied. Add it with a SkeletonAnimation whose unscaledTime is
// on, so the view keeps moving while the game is paused.
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace rb {

class SkeletonAnimation;

class SkeletonGraphic final : public Graphic {
public:
    float canvasUnitsPerUnit = 100;  // canvas units one skeleton unit spans

    using SpriteSource = std::function<SpriteRef(std::string_view)>;
    void SetSpriteSource(SpriteSource source);

    void AppendDraw(std::vector<UiDrawItem>& out) const override;
    void Paint(ScreenDrawList& draw, Color finalColor) const override;

private:
    SpriteRef Lookup(const std::string& region) const;
    SpriteSource source_;
    mutable std::map<std::string, SpriteRef, std::less<>> cache_;
};

}  // namespace rb
