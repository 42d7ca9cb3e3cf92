// Each shipped level's replay, played in-process as the game plays it, wins with every star of
// the level: a star moved out of the ball's reach, or a platform that cuts a jump short, fails
// here before anyone has to watch the replay.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/InputReplay.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/ui/UiSystem.h"
#include "game/data/GameDataManager.h"
#include "game/level/GamePlayController.h"
#include "game/level/LevelLoader.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/LevelScene.h"

namespace rb::game {
namespace {

struct ReplayRun {
    int level;
    int frames = 0;
    int frameLimit = 0;  // the replay's own, as the e2e runs give it
    bool won = false;
    int stars = -1;
    size_t starSlots = 0;
};

ReplayRun PlayShippedReplay(int level) {
    ReplayRun run{level};
    std::string error;
    const std::string path = std::string(RB_CONTENT_DIR) + "/../tests/e2e/level_" + std::to_string(level) + ".replay";
    std::optional<InputReplay> replay = InputReplay::Load(path, error);
    EXPECT_TRUE(replay) << error;
    if (!replay) return run;
    run.frameLimit = replay->header.frames;
    EXPECT_GT(run.frameLimit, 0) << path << ": the header gives no frame limit";

    Engine engine({.deterministic = true, .frameTime = replay->header.frameTime, .seed = replay->header.seed});
    InputSystem input(engine);
    UiSystem::Get(engine);
    PhysicsSettings::Global().ResetToDefaults();
    PhysicsSettings::Global().LoadFromFile(std::string(RB_CONTENT_DIR) + "/config/physics_layers.json");
    Scene& boot = engine.scenes().CreateEmptyActiveScene("Boot");
    GameObject* dataObject = boot.CreateObject("GameDataManager");
    auto* data = dataObject->AddComponent<GameDataManager>();
    data->saveService = std::make_shared<platform::KeyValueStore>("");
    data->startData = StartData{1, 3, "classic"};
    data->LoadUserData();
    DontDestroyOnLoad(dataObject);
    GameDataManager::FirstOpen = true;
    RegisterGameScenes(engine, {.serviceFacades = false, .levelBuilder = &BuildLevelScene});

    EXPECT_TRUE(engine.scenes().LoadScene(replay->header.scene));
    input.StartPlayback(std::move(*replay));
    engine.scenes().sceneLoaded.Add([&input](Scene& scene) { input.SceneStarted(scene.name()); });
    // Read before the frame's scene switch: a won level hands over to the next one at once.
    engine.AddHook(FramePhase::EndOfFrame, [&run, level] {
        GamePlayController* controller = GamePlayController::Instance();
        if (run.won || !controller || controller->level != level) return;
        run.starSlots = controller->starList.size();
        run.stars = controller->totalStars;
        run.won = controller->winStarted();
    });
    while (!run.won && run.frames < run.frameLimit) {
        engine.RunFrames(1);
        ++run.frames;
    }
    PhysicsSettings::Global().ResetToDefaults();
    return run;
}

TEST(ShippedLevelStarsTest, EachLevelReplayWinsWithEveryStarOfItsLevel) {
    const int levels = CountShippedLevels(LevelLoader::LevelFolder());
    ASSERT_GE(levels, 3);
    for (int level = 1; level <= levels; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        const ReplayRun run = PlayShippedReplay(level);
        ASSERT_TRUE(run.won) << "not won in " << run.frameLimit << " frames";
        EXPECT_EQ(run.starSlots, 3u) << "the HUD has a slot per star of the map";
        EXPECT_EQ(run.stars, static_cast<int>(run.starSlots)) << "won at frame " << run.frames;
    }
}

}  // namespace
}  // namespace rb::game
