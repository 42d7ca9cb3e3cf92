/*
 * On start, puts info into the label if IsReviewVersion holds and the label still exists.
 */
#include "game/data/ReviewVersionText.h"

#include "engine/ui/Text.h"
#include "game/data/ReviewVersionHider.h"

namespace rb::game {

void ReviewVersionText::Start() {
    if (!ReviewVersionHider::IsReviewVersion()) return;
    if (Text* t = text.Get()) t->SetText(info);
}

}  // namespace rb::game
