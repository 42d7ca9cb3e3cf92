#pragma once
// Scene changes that happen at once (at the end of the current frame), with no loading screen.
#include <string>

namespace rb::game {

class SceneLoader {
public:
    SceneLoader() = delete;

    static constexpr const char* kMenuScene = "Menu";
    static constexpr const char* kSquidScene = "SquidGame";
    static std::string LevelSceneName(int level);

    // Puts the time scale back to 1 and goes to the menu.
    static void LoadMenu();
    // Goes to "Level <level>"; the time scale is left as it is.
    static void LoadLevel(int level);
    // Loads the active scene again: by its build position, or by name for a scene built
    // outside the list (the level scenes made on demand have no position).
    static void ReloadScene();
};

}  // namespace rb::game
