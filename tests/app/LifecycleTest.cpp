// The phone's life cycle reaches a running level: the background pauses it and writes the save,
// terminating writes the save and ends the loop.
#include "app/Lifecycle.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/UiSystem.h"
#include "game/data/GameDataManager.h"
#include "game/level/GamePlayController.h"
#include "game/level/PopupInGameController.h"
#include "game/level/PopupPause.h"
#include "game/scenes/LevelScene.h"

namespace rb::app {
namespace {
namespace fs = std::filesystem;
using namespace rb::game;

// Starts each test in a running level whose save files have just been deleted, so a file at
// savePath afterwards proves that the event under test wrote it.
class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side out of each other's saves.
        dir = fs::temp_directory_path() / ("rb_lifecycle_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        platform::PlayerPrefs::Close();
        // The time scale is shared by the whole process and the pause sets it to 0, so it is put
        // back here and in TearDown; otherwise a later test could start with time stopped.
        Time::SetTimeScale(1.0f);
        UiSystem::Get(engine);
        PhysicsSettings::Global().ResetToDefaults();
        PhysicsSettings::Global().LoadFromFile(std::string(RB_CONTENT_DIR) + "/config/physics_layers.json");
        Scene& scene = engine.scenes().CreateEmptyActiveScene("Level 1");
        auto* data = scene.CreateObject("GameData")->AddComponent<GameDataManager>();
        store = std::make_shared<platform::KeyValueStore>(dir.string());
        // Must be set before LoadUserData, so that the record is read from and written to the
        // temporary folder.
        data->saveService = store;
        data->LoadUserData();
        BuildLevelScene(scene, 1);
        // The controllers' instances are fetched only after these frames have run the new scene.
        engine.RunFrames(2);
        level = GamePlayController::Instance();
        hub = PopupInGameController::Instance();
        ASSERT_NE(level, nullptr);
        ASSERT_NE(hub, nullptr);
        ASSERT_NE(hub->popupPause.Get(), nullptr);
        ASSERT_EQ(level->gameState, GameState::Playing);
        savePath = store->PathFor("ball_data_t1");
        ASSERT_TRUE(fs::exists(savePath)) << "a first run writes its record";
        // Gone from the disk, so only a new write brings it back.
        fs::remove(savePath);
        // The backup goes too, leaving nothing of the first write behind.
        fs::remove(savePath + ".bak");
    }
    void TearDown() override {
        Time::SetTimeScale(1.0f);
        platform::PlayerPrefs::Close();
        fs::remove_all(dir);
    }
    static SDL_Event Event(Uint32 type) {
        SDL_Event e{};
        e.type = type;
        return e;
    }

    fs::path dir;
    // Members are built in the order declared, and the input system needs the engine to exist
    // already.
    Engine engine{{.deterministic = true}};
    InputSystem input{engine};
    std::shared_ptr<platform::KeyValueStore> store;
    // Both controllers belong to the scene; these pointers are good only as long as it is.
    GamePlayController* level = nullptr;
    PopupInGameController* hub = nullptr;
    std::string savePath;
};

TEST_F(LifecycleTest, GoingToTheBackgroundOpensThePausePopupAndWritesTheSave) {
    ASSERT_TRUE(HandleLifecycleEvent(Event(SDL_APP_WILLENTERBACKGROUND), engine, input));
    // Checked before any frame runs, because the write has to happen inside the event call. The
    // popup is looked at one frame later.
    EXPECT_TRUE(fs::exists(savePath)) << "written at once: the system may stop the game unseen";
    engine.RunFrames(1);
    EXPECT_TRUE(hub->popupPause->IsShowing());
    EXPECT_EQ(level->gameState, GameState::Pause);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_FALSE(engine.quitRequested());
    // Coming back leaves the pause up for the player to close.
    EXPECT_TRUE(HandleLifecycleEvent(Event(SDL_APP_DIDENTERFOREGROUND), engine, input));
    engine.RunFrames(3);
    EXPECT_TRUE(hub->popupPause->IsShowing());
}

TEST_F(LifecycleTest, TerminatingWritesTheSaveAndEndsTheLoop) {
    ASSERT_TRUE(HandleLifecycleEvent(Event(SDL_APP_TERMINATING), engine, input));
    EXPECT_TRUE(fs::exists(savePath));
    // The request is just a flag for the loop to read; no frame has run since the event.
    EXPECT_TRUE(engine.quitRequested());
}

TEST_F(LifecycleTest, LowMemoryKeepsTheLevelRunningAndOtherEventsAreNotItsOwn) {
    EXPECT_TRUE(HandleLifecycleEvent(Event(SDL_APP_LOWMEMORY), engine, input));
    engine.RunFrames(2);
    EXPECT_EQ(level->gameState, GameState::Playing);
    // False tells the caller that the event is still to be handled elsewhere.
    EXPECT_FALSE(HandleLifecycleEvent(Event(SDL_KEYDOWN), engine, input));
    // The save deleted in SetUp is still missing, so neither event wrote one.
    EXPECT_FALSE(fs::exists(savePath));
}

}  // namespace
}  // namespace rb::app
