/*
 * Passes scene changes to the running engine's SceneManager; with no engine, an error is logged
 * and nothing is loaded.
 */
#include "game/data/SceneLoader.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace rb::game {

namespace {
SceneManager* Scenes() {
    Engine* e = Engine::Current();
    if (!e) Log::Error("SceneLoader: no engine is running");
    return e ? &e->scenes() : nullptr;
}
}  // namespace

std::string SceneLoader::LevelSceneName(int level) { return "Level " + std::to_string(level); }

void SceneLoader::LoadMenu() {
    // Runs before the engine check, so the time scale is reset even when no scene can be loaded.
    Time::SetTimeScale(1.0f);
    if (SceneManager* s = Scenes()) s->LoadScene(kMenuScene);
}

void SceneLoader::LoadLevel(int level) {
    if (SceneManager* s = Scenes()) s->LoadScene(LevelSceneName(level));
}

void SceneLoader::ReloadScene() {
    SceneManager* s = Scenes();
    if (!s) return;
    Scene* active = s->activeScene();
    if (!active) {
        Log::Error("SceneLoader.ReloadScene: there is no active scene to reload");
        return;
    }
    // Position 0 is a valid one, so the test is >= 0; a negative index means the scene has no
    // position and must be found by name.
    if (active->buildIndex() >= 0)
        s->LoadScene(active->buildIndex());
    else
        s->LoadScene(active->name());
}

}  // namespace rb::game
