#include "game/menu/LevelLaunch.h"

#include <memory>

#include "engine/camera/ScreenTransition.h"
#include "game/data/GameDataManager.h"
#include "game/data/SceneLoader.h"
#include "game/services/PopupController.h"
#include "game/services/SoundManager.h"

namespace rb::game {

LevelLaunch::Result LevelLaunch::Start(std::function<int32_t()> level) {
    if (pending_) return Result::AlreadyStarted;
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayButtonSound();
    GameDataManager* data = GameDataManager::Instance();
    if (data && !data->CanPlayWithoutInternet()) {
        if (PopupController* popups = PopupController::Instance()) popups->ShowNoInternet();
        return Result::NoInternet;
    }
    pending_ = true;
    ScreenTransition* transition = ScreenTransition::Main();
    if (!transition) {
        // No transition in this scene: nothing to wait for.
        SceneLoader::LoadLevel(level());
        return Result::Started;
    }
    // The step removes itself, so a later exit of the same transition loads nothing.
    auto id = std::make_shared<EventList<>::Id>(0);
    *id = transition->exitEnded.Add([transition, id, level = std::move(level)] {
        transition->exitEnded.Remove(*id);
        SceneLoader::LoadLevel(level());
    });
    transition->StartExit();
    return Result::Started;
}

}  // namespace rb::game
