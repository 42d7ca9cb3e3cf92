#pragma once
// Builds the scene of level n from content/levels/level_<n>.tmj: the map's terrain, backdrop and
// objects, the ball at the start marker, the level controller with its HUD, the three touch
// buttons (hidden while a gamepad is in use), the pause button, the popup owner, the camera
// following the ball and the level's sound. A map that cannot be loaded is logged once and the
// game goes back to the menu.
#include <functional>
#include <string>

namespace rb {
class Scene;
}

namespace rb::game {

// The scene of a map played from the command line (--map): a level with no number.
inline constexpr const char* kMapScene = "Map";

void BuildLevelScene(Scene& scene, int level);
// The same from a given map file (tests, tools).
void BuildLevelSceneFromMap(Scene& scene, const std::string& mapPath);
// The same, handing a map that cannot be loaded to `onFail` (its one-line error) instead of
// going back to the menu.
void BuildLevelSceneFromMap(Scene& scene, const std::string& mapPath,
                            const std::function<void(const std::string& error)>& onFail);

}  // namespace rb::game
