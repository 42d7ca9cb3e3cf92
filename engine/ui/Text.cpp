/*
 * Turns a label into a single draw item holding its matrix, rectangle and text settings.
 */
#include "engine/ui/Text.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace rb {

void Text::AppendDraw(std::vector<UiDrawItem>& out) const {
    const RectTransform* rt = rectTransform();
    // Empty text adds no item. The item's colour is left for Graphic::Paint to fill in.
    if (!rt || text.empty()) return;
    UiDrawItem item;
    item.kind = UiDrawItem::Kind::Text;
    item.world = transform().WorldMatrix();
    item.localRect = rt->LocalRect();
    item.text = text;
    item.fontSize = fontSize;
    item.alignment = alignment;
    item.bold = bold;
    item.wrap = wrap;
    item.outline = outline;
    out.push_back(std::move(item));
}

}  // namespace rb
