/*
 * Reads the saved progress once at start-up and turns it into a single scene request to the
 * loading screen.
 */
#include "game/data/SplashScene.h"

#include "engine/core/Log.h"
#include "game/data/GameDataManager.h"
#include "game/data/Loading.h"
#include "game/data/SceneLoader.h"

namespace rb::game {

void SplashScene::Start() {
    GameDataManager* data = GameDataManager::Instance();
    Loading* loading = Loading::Instance();
    if (!data || !loading) {
        Log::Error("SplashScene: the first scene has no game data manager or loading screen; cannot start");
        return;
    }
    // Has to run before the level is asked for, since that level comes from the record.
    data->LoadUserData();
    int level = data->GetCurrentLevel();
    if (level < 1) {
        // No such scene: the player would be left on the first scene for good.
        Log::Warn("SplashScene: frontier level " + std::to_string(level) + " is not a level; starting at Level 1");
        level = 1;
    }
    // With maxLevel 50, level 50 still opens its own scene and 51 goes to the menu.
    std::string target = data->maxLevel < level ? std::string(SceneLoader::kMenuScene) : SceneLoader::LevelSceneName(level);
    loading->LoadScene(target, false);
}

}  // namespace rb::game
