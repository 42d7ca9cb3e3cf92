#pragma once
// Base of the drawable widgets (images, texts). A graphic is also what pointers hit: the
// topmost raycast target under a pointer decides which object gets the event.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/UiDrawItem.h"

namespace rb {

class RectTransform;
class ScreenDrawList;

class Graphic : public Component {
public:
    Color color = Color::white();
    bool raycastTarget = true;

    void Awake() override;

    // Setters for tweens and toggles.
    void SetColor(Color c) { color = c; }
    void SetAlpha(float a) { color.a = a; }
    // A second alpha, owned by toggles and cross-fades, so they never fight a colour tween.
    float crossFadeAlpha = 1.0f;
    // Multiplied in by a button or toggle for its normal/pressed/disabled look.
    Color tint = Color::white();

    RectTransform* rectTransform() const;
    // The drawn colour before canvas groups: colour x tint, alpha x cross-fade alpha.
    Color EffectiveColor() const;
    // Whether a canvas point hits this graphic (its whole rectangle, whatever is filled).
    virtual bool HitTest(Vector2 canvasPoint) const;
    // Appends what to draw; the caller fills in colour from groups and the canvas' sorting.
    virtual void AppendDraw(std::vector<UiDrawItem>& out) const = 0;
    // Draws this graphic with its final colour (groups applied). The default paints what
    // AppendDraw gives; a graphic with its own triangles (a skeleton shown in the interface)
    // overrides this and draws through `draw` directly.
    virtual void Paint(ScreenDrawList& draw, Color finalColor) const;
};

}  // namespace rb
