/*
 * Turns an image widget into at most one quad for the draw list, and can size the widget to its
 * sprite. The quad leaves here without its colour, which UiSystem::BuildDrawList stamps on
 * afterwards. Sprite sizes come through one lookup function shared by all images.
 */
#include "engine/ui/UiImage.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/Atlas.h"
#include "engine/ui/RectTransform.h"

namespace rb {
namespace {
// Atlas pictures are drawn for the reference canvas: one pixel is one canvas unit.
std::optional<Vector2> AtlasSize(const std::string& name) {
    SpriteRef s = AtlasLibrary::Get().FindSprite(name);
    if (!s) return std::nullopt;
    return Vector2{static_cast<float>(s->w), static_cast<float>(s->h)};
}

// Made on first use, so a call during static initialisation finds it ready.
UiImage::SizeLookup& Lookup() {
    static UiImage::SizeLookup lookup = AtlasSize;
    return lookup;
}
}  // namespace

void UiImage::SetSpriteSizeLookup(SizeLookup lookup) { Lookup() = lookup ? std::move(lookup) : SizeLookup(AtlasSize); }

// NaN is caught first because comparisons with it are false, so a clamp built on them could let it
// through.
void UiImage::SetFillAmount(float amount) { fillAmount_ = std::isnan(amount) ? 0.0f : Mathf::Clamp01(amount); }

bool UiImage::SetNativeSize() {
    RectTransform* rt = rectTransform();
    if (!rt || spriteName.empty() || !Lookup()) return false;
    auto size = Lookup()(spriteName);
    if (!size) return false;
    rt->SetSize(*size);
    return true;
}

void UiImage::AppendDraw(std::vector<UiDrawItem>& out) const {
    const RectTransform* rt = rectTransform();
    if (!rt) return;
    UiDrawItem item;
    item.kind = UiDrawItem::Kind::Quad;
    item.world = transform().WorldMatrix();
    item.localRect = rt->LocalRect();
    item.sprite = spriteName;
    if (fillMethod != FillMethod::None) {
        if (fillAmount_ <= 0.0f) return;
        float f = fillAmount_;
        Rect& r = item.localRect;
        Rect& uv = item.uv;
        if (fillMethod == FillMethod::Horizontal) {
            if (fillOrigin == FillOrigin::End) {
                // The shift needs the full width, so it comes before the scaling. A bar 200 wide
                // filled to 0.25 from End moves right by 150, shrinks to 50 and shows the sprite
                // from 0.75 on: the picture is cropped, not squeezed.
                r.x += r.width * (1 - f);
                uv.x = 1 - f;
            }
            r.width *= f;
            uv.width = f;
        } else {
            if (fillOrigin == FillOrigin::End) {
                r.y += r.height * (1 - f);
                uv.y = 1 - f;
            }
            r.height *= f;
            uv.height = f;
        }
    }
    out.push_back(std::move(item));
}

}  // namespace rb
