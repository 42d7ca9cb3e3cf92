/*
 * Guards the colour override by name; GetColor gives none for a foreign name and for an unset
 * `_Color` alike.
 */
#include "engine/render/MaterialPropertyBlock.h"

namespace rb {

bool MaterialPropertyBlock::SetColor(std::string_view property, Color value) {
    if (property != "_Color") return false;
    color = value;
    return true;
}

std::optional<Color> MaterialPropertyBlock::GetColor(std::string_view property) const {
    if (property != "_Color") return std::nullopt;
    return color;
}

}  // namespace rb
