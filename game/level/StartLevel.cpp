/*
 * Shows the level title if a text is set and returns the checkpoint, or null without one.
 */
#include "game/level/StartLevel.h"

#include "engine/ui/Text.h"
#include "game/level/CheckPoint.h"

namespace rb::game {

CheckPoint* StartLevel::Init(const std::string& levelTitle) {
    if (Text* title = levelText.Get()) title->SetText(levelTitle);
    return checkPoint.Get();
}

}  // namespace rb::game
