#pragma once
// Builds the level select and the rating prompt under a popup canvas, laid out for the
// 1280x720 reference screen with the interface atlas. Each popup starts inactive, as the hub
// activates a popup before it shows it.
#include <cstdint>

namespace rb {
class GameObject;
}

namespace rb::game {

class PopupSelectLevel;
class PopupQuit;
class PopupRate;

// `dotCount`: page dots to lay out (normally the page count of the game's levels).
PopupSelectLevel* BuildPopupSelectLevel(GameObject* popupRoot, int32_t dotCount, int32_t tilesPerPage = 15);
PopupRate* BuildPopupRate(GameObject* popupRoot);
PopupQuit* BuildPopupQuit(GameObject* popupRoot);

}  // namespace rb::game
