#pragma once
// The game data manager over an in-memory save (from GameDataFixture), level scenes that any
// "Level N" load can reach, the scene's popup layer, and helpers to move the frontier level.
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "game/data/GameEnums.h"
#include "game/scenes/PopupLayer.h"
#include "tests/game/data/GameDataFixture.h"

namespace rb::game::test {

class MenuFixture : public GameDataFixture {
protected:
    void SetUp() override {
        GameDataFixture::SetUp();
        engine.scenes().SetFallback([this](const std::string& name) -> SceneBuilder {
            if (!name.starts_with("Level ")) return {};
            return [this, name](Scene&) { loads.push_back(name); };
        });
        manager->LoadUserData();
        manager->maxLevel = 40;
        layer = BuildPopupLayer(*engine.scenes().activeScene());
    }
    // Wins levels until `level` is the frontier.
    void ReachLevel(int32_t level) {
        while (manager->GetCurrentLevel() < level) {
            manager->GameResult(GameResult::Win, manager->GetCurrentLevel(), 0, 0);
            manager->UpdateLastLevel();
        }
    }
    // Offline with no offline level left.
    void GoOfflineWithNoAllowance() {
        manager->checkInternetPerLevel = 0;
        SetOnline(false);
        manager->GameResult(GameResult::Win, manager->GetCurrentLevel(), 0, 0);
        manager->UpdateLastLevel();
        ASSERT_FALSE(manager->CanPlayWithoutInternet());
    }
    std::string ActiveScene() { return engine.scenes().activeScene()->name(); }

    PopupLayer layer;
    std::vector<std::string> loads;  // level scenes built, in order
};

}  // namespace rb::game::test
