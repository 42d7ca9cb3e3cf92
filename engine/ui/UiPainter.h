#pragma once
// Turns interface draw items into screen draw calls: sprites from the loaded atlases (a missing
// sprite draws as a plain rectangle, so the fault shows), plain rectangles, and texts.
#include <vector>

#include "engine/ui/UiDrawItem.h"

namespace rb {

class ScreenDrawList;

class UiPainter {
public:
    static void Paint(const std::vector<UiDrawItem>& items, ScreenDrawList& draw);
};

}  // namespace rb
