#pragma once
// The game's scenes: "Splash" first in the build list (it makes the long-lived objects and
// starts the game), then "Menu" and "SquidGame", and "Level <n>" for any n >= 1. Scenes
// that no builder provides yet are stand-ins: an empty scene with its popup owner and a label.
#include <functional>
#include <string>

namespace rb {
class Engine;
class Scene;
}  // namespace rb

namespace rb::game {

inline constexpr const char* kSplashScene = "Splash";

struct GameSceneOptions {
    // The remote configuration, advertisement and analytics facades; tests of the start-up
    // flow leave them out so no service starts.
    bool serviceFacades = true;
    // Builds a level scene; unset: the stand-in.
    std::function<void(Scene&, int level)> levelBuilder;
    // The number of level maps shipped; above 0 it replaces the authored maxLevel, so a new map
    // needs no code or catalogue change.
    int shippedLevels = 0;
};

void RegisterGameScenes(Engine& engine, GameSceneOptions options = {});

// The first scene. Long-lived objects that already exist (the scene loaded again) are kept,
// not made twice.
void BuildSplashScene(Scene& scene, const GameSceneOptions& options);
// The game data manager, the loading screen and the service facades, kept across loads; those
// that already exist are left as they are.
void BuildLongLivedObjects(Scene& scene, const GameSceneOptions& options);
// A stand-in scene: its popup owner and a centred label.
void BuildPlaceholderScene(Scene& scene, const std::string& label);
// "Level 12" -> 12; 0 for anything else ("Level 0", "Level x", "Level 1a").
int ParseLevelSceneName(const std::string& name);

}  // namespace rb::game
