/*
 * Checks that losing focus during play opens the pause popup and stops time, and that only the
 * player ends that pause. Most tests add FocusPause to the level of the popup fixture; the last
 * builds a level with the game's own builder and finds the controllers through their singletons.
 * Focus loss is reported to the input system and a frame is run before the outcome is read.
 */
#include "game/level/FocusPause.h"

#include "InGamePopupsFixture.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/ui/UiSystem.h"
#include "game/scenes/LevelScene.h"

namespace ingame {
namespace {

class FocusPauseTest : public InGamePopupsTest {
protected:
    void SetUp() override {
        // The base set-up comes first because it provides the level and the engine used below.
        InGamePopupsTest::SetUp();
        // The level is handed over before the first frame, so the component has it by the time
        // frames run.
        level->gameObject()->AddComponent<FocusPause>()->level = level;
        engine.RunFrames(1);
    }
    void LoseFocus() {
        input.FocusLost();
        engine.RunFrames(1);
    }
};

TEST_F(FocusPauseTest, LosingFocusWhilePlayingOpensThePause) {
    ASSERT_EQ(layer.controller->StackCount(), 0);
    LoseFocus();
    EXPECT_TRUE(popups.pause->IsShowing());
    EXPECT_EQ(level->gameState, GameState::Pause);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_EQ(layer.controller->StackCount(), 1);

    // Focus back and some time on: nothing resumes by itself.
    Run(2.0f);
    EXPECT_TRUE(popups.pause->IsShowing());
    EXPECT_EQ(level->gameState, GameState::Pause);
    EXPECT_EQ(Time::timeScale(), 0.0f);
}

TEST_F(FocusPauseTest, ASecondFocusLossDoesNothingMore) {
    LoseFocus();
    // Lets the popup finish opening, so the second loss meets a settled Open state and not one
    // halfway through its animation.
    RunAnimation();
    ASSERT_EQ(popups.pause->state(), BasePopup::State::Open);
    LoseFocus();
    RunAnimation();
    EXPECT_EQ(layer.controller->StackCount(), 1) << "the pause popup is not stacked twice";
    EXPECT_EQ(popups.pause->state(), BasePopup::State::Open);
    EXPECT_EQ(Time::timeScale(), 0.0f);

    // Closed by the player, play goes on; only a new focus loss pauses again.
    Tap(popups.pause->closeButton);
    RunAnimation();
    ASSERT_EQ(level->gameState, GameState::Playing);
    ASSERT_FALSE(popups.pause->IsShowing());
    LoseFocus();
    EXPECT_TRUE(popups.pause->IsShowing());
    EXPECT_EQ(Time::timeScale(), 0.0f);
}

TEST_F(FocusPauseTest, FocusLossOutsidePlayDoesNothing) {
    // The states other than Playing that are tried here; in each of them a focus loss must leave
    // popup, state and time alone.
    for (GameState state : {GameState::Prepare, GameState::Pause, GameState::End}) {
        SCOPED_TRACE(static_cast<int>(state));
        level->gameState = state;
        // The state is written directly, without the controller's own pausing, so time is set
        // running by hand. A scale still at 1 afterwards shows that the focus loss did not touch
        // it.
        Time::SetTimeScale(1.0f);
        LoseFocus();
        EXPECT_FALSE(popups.pause->IsShowing());
        EXPECT_EQ(layer.controller->StackCount(), 0);
        EXPECT_EQ(level->gameState, state);
        EXPECT_EQ(Time::timeScale(), 1.0f);
    }
}

TEST_F(FocusPauseTest, KeepingFocusLeavesPlayRunning) {
    Run(1.0f);
    EXPECT_FALSE(popups.pause->IsShowing());
    EXPECT_EQ(level->gameState, GameState::Playing);
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

// The level as the game builds it watches the focus too.
TEST(FocusPauseLevel, ABuiltLevelPausesOnFocusLoss) {
    ForgetPrefs();
    // The time scale is static and may still be 0 from an earlier pause.
    Time::SetTimeScale(1.0f);
    Engine engine{{.deterministic = true}};
    InputSystem input{engine};
    UiSystem::Get(engine);
    // Reset before loading, so that values left by an earlier test do not survive beneath those of
    // the file.
    PhysicsSettings::Global().ResetToDefaults();
    PhysicsSettings::Global().LoadFromFile(std::string(RB_CONTENT_DIR) + "/config/physics_layers.json");
    Scene& scene = engine.scenes().CreateEmptyActiveScene("Level 1");
    auto* data = scene.CreateObject("GameData")->AddComponent<GameDataManager>();
    // The store and the start values are put in place before LoadUserData, which works from them.
    data->saveService = std::make_shared<platform::KeyValueStore>("");
    data->startData = StartData{1, 3, "classic"};
    data->LoadUserData();
    BuildLevelScene(scene, 1);
    engine.RunFrames(2);

    GamePlayController* level = GamePlayController::Instance();
    PopupInGameController* hub = PopupInGameController::Instance();
    ASSERT_NE(level, nullptr);
    ASSERT_NE(hub, nullptr);
    ASSERT_NE(hub->popupPause.Get(), nullptr);
    ASSERT_EQ(level->gameState, GameState::Playing);
    ASSERT_FALSE(hub->popupPause->IsShowing());

    input.FocusLost();
    engine.RunFrames(1);
    EXPECT_TRUE(hub->popupPause->IsShowing());
    EXPECT_EQ(level->gameState, GameState::Pause);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    // The pause opened above has left time at 0, which would carry over into later tests in the
    // same process.
    Time::SetTimeScale(1.0f);
    ForgetPrefs();
}

}  // namespace
}  // namespace ingame
