#include "game/scenes/LevelScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "tests/platform/TempFolder.h"
#include "engine/audio/AudioSystem.h"
#include "engine/camera/CameraRig.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/platform/Device.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/render/Atlas.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/render/Letterbox.h"
#include "engine/ui/HideWhileGamepadInUse.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"
#include "game/ball/BallController.h"
#include "game/ball/BallHealth.h"
#include "game/ball/BallMovement.h"
#include "game/data/GameDataManager.h"
#include "game/data/Loading.h"
#include "game/data/SceneLoader.h"
#include "game/level/GamePlayController.h"
#include "game/level/LevelLoader.h"
#include "game/level/PopupInGameController.h"
#include "game/level/PopupPause.h"
#include "game/services/BasePopup.h"
#include "game/level/PopupRevive.h"
#include "game/level/StartLevel.h"
#include "game/scenes/GameScenes.h"
#include "game/services/Bgm.h"
#include "game/services/PlayerNotices.h"
#include "game/services/PopupController.h"
#include "game/services/Toast.h"
#include "engine/ui/Text.h"
#include "tests/game/PopupLayoutChecks.h"

namespace rb::game {
namespace {

using namespace layout_check;

constexpr int kFramesPerSecond = 60;

// The game as it runs between scenes: game data kept over an in-memory save, the scene list
// with the level builder, input and the interface, and a headless renderer for pictures.
struct LevelRun {
    Engine engine{{.deterministic = true}};
    InputSystem input{engine};
    std::unique_ptr<RenderDevice> device = RenderDevice::CreateHeadless(1280, 720);
    // Frames run without drawing (visibility is still worked out); a picture draws one.
    RenderSystem render{engine, nullptr};
    GameDataManager* data = nullptr;

    explicit LevelRun(std::function<void(Scene&, int)> builder = &BuildLevelScene) {
        UiSystem::Get(engine);
        // The game's layers, whatever an earlier test in this process left in the settings.
        PhysicsSettings::Global().ResetToDefaults();
        PhysicsSettings::Global().LoadFromFile(std::string(RB_CONTENT_DIR) + "/config/physics_layers.json");
        // Once per run: the pictures want the art, the checks do not depend on it.
        static const bool artLoaded = [] {
            const std::string atlases = std::string(RB_BUILD_ASSET_DIR) + "/atlases";
            return std::filesystem::exists(atlases) && AtlasLibrary::Get().LoadFolder(atlases) > 0;
        }();
        (void)artLoaded;
        static const bool soundLoaded = AudioSystem::Instance().LoadContent().errors.empty();
        (void)soundLoaded;
        Scene& boot = engine.scenes().CreateEmptyActiveScene("Boot");
        GameObject* go = boot.CreateObject("GameDataManager");
        data = go->AddComponent<GameDataManager>();
        data->saveService = std::make_shared<platform::KeyValueStore>("");
        data->startData = StartData{1, 3, "classic"};
        data->LoadUserData();
        DontDestroyOnLoad(go);
        GameDataManager::FirstOpen = true;
        RegisterGameScenes(engine, {.serviceFacades = false, .levelBuilder = std::move(builder)});
    }

    // Loads "Level <n>"; the switch lands at the end of the frame, then the scene starts.
    void Load(int level) {
        ASSERT_TRUE(engine.scenes().LoadScene(SceneLoader::LevelSceneName(level)));
        engine.RunFrames(2);
    }
    Scene& active() { return *engine.scenes().activeScene(); }
    void Seconds(double s) { engine.RunFrames(static_cast<int>(s * kFramesPerSecond)); }

    BallController* Ball() { return BallController::Instance(); }
    // Canvas point (origin bottom left) of a widget's centre, from its world rectangle.
    Vector2 CentreOf(const std::string& path) {
        GameObject* go = nullptr;
        for (const auto& root : active().roots()) {
            if ((go = root->Find(path))) break;
        }
        EXPECT_NE(go, nullptr) << path;
        if (!go) return {};
        const auto corners = go->GetComponent<RectTransform>()->WorldCorners();
        return {(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
    }

    void SavePicture(const std::string& name) {
        render.SetDevice(device.get());
        render.RenderFrame();
        auto frame = render.Capture();
        render.SetDevice(nullptr);
        ASSERT_TRUE(frame);
        const auto dir = std::filesystem::path(RB_BUILD_ASSET_DIR).parent_path() / "screenshots";
        std::filesystem::create_directories(dir);
        std::string error;
        EXPECT_TRUE(frame->SavePng((dir / name).string(), error)) << error;
    }
};

TEST(LevelScene, LevelOneStartsPlayingWithTheBallAtTheStartMarker) {
    LevelRun run;
    run.Load(1);
    ASSERT_EQ(run.active().name(), "Level 1");
    GamePlayController* level = GamePlayController::Instance();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->level, 1);
    EXPECT_EQ(level->gameState, GameState::Playing);
    ASSERT_NE(run.Ball(), nullptr);
    EXPECT_EQ(level->ball.Get(), run.Ball());
    ASSERT_NE(StartLevel::Instance(), nullptr);
    const Vector3 start = StartLevel::Instance()->transform().Position();
    const Vector3 ball = run.Ball()->transform().Position();
    EXPECT_NEAR(ball.x, start.x, 0.05f);
    // Every hit point has its HUD icon, and the map's three stars their slots.
    EXPECT_EQ(level->hpList.size(), static_cast<size_t>(run.data->maxHpInGame));
    EXPECT_EQ(level->starList.size(), 3u);
    ASSERT_NE(Bgm::Instance(), nullptr);
    EXPECT_TRUE(Bgm::Instance()->IsPlaying()) << "the level's music";
    run.SavePicture("level_1_start.png");
}

// Each collected star lands on its own slot in the HUD, in the order they were taken.
TEST(LevelScene, CollectedStarsLandOnTheirOwnSlots) {
    LevelRun run;
    run.Load(1);
    GamePlayController* level = GamePlayController::Instance();
    ASSERT_NE(level, nullptr);
    ASSERT_EQ(level->starList.size(), 3u);
    level->CollectStar(nullptr);
    level->CollectStar(nullptr);
    run.Seconds(1.0);
    for (size_t i = 0; i < 2; ++i) {
        GameObject* icon = level->starList[i].Get();
        ASSERT_NE(icon, nullptr);
        EXPECT_TRUE(icon->activeInHierarchy()) << "star " << i;
        GameObject* slot = icon->parent();
        ASSERT_NE(slot, nullptr);
        EXPECT_NEAR(icon->transform().Position().x, slot->transform().Position().x, 0.5f) << "star " << i;
        EXPECT_NEAR(icon->transform().Position().y, slot->transform().Position().y, 0.5f) << "star " << i;
    }
    EXPECT_GT(level->starList[1]->transform().Position().x, level->starList[0]->transform().Position().x + 10.0f)
        << "the second star sits to the right of the first, not on it";
    EXPECT_FALSE(level->starList[2]->activeInHierarchy()) << "the third star is not collected yet";
}

// The way a player gets there: the first scene loads the frontier level through the loading
// screen, and the level built then is playable.
TEST(LevelScene, TheFirstSceneLeadsIntoAPlayableLevelOne) {
    LevelRun run;
    ASSERT_TRUE(run.engine.scenes().LoadScene(kSplashScene));
    run.Seconds(4.0);
    ASSERT_EQ(run.active().name(), "Level 1");
    ASSERT_NE(GamePlayController::Instance(), nullptr);
    EXPECT_EQ(GamePlayController::Instance()->gameState, GameState::Playing);
    ASSERT_NE(run.Ball(), nullptr);
    const float x0 = run.Ball()->transform().Position().x;
    run.input.KeyDown(Key::D);
    run.Seconds(0.5);
    EXPECT_GT(run.Ball()->transform().Position().x, x0 + 0.5f);
    if (Loading* loading = Loading::Instance()) Destroy(loading->gameObject());
    run.engine.RunFrames(1);
}

// The keyboard and a finger on the on-screen button both drive the same ball.
TEST(LevelScene, HoldingRightForTwoSecondsRollsTheBallRightOnTheGround) {
    struct Case {
        const char* name;
        bool touch;
    };
    for (const Case c : {Case{"right arrow", false}, Case{"right touch button", true}}) {
        SCOPED_TRACE(c.name);
        LevelRun run;
        run.Load(1);
        ASSERT_NE(run.Ball(), nullptr);
        run.Seconds(0.5);  // settle onto the ground
        ASSERT_TRUE(run.Ball()->movement->CheckIsGrounded());
        const float x0 = run.Ball()->transform().Position().x;
        const float y0 = run.Ball()->transform().Position().y;
        const Vector2 button = run.CentreOf("MoveRight");
        if (c.touch) run.input.PointerDown(7, button, true);
        else run.input.KeyDown(Key::RightArrow);
        // Sampled every frame: the ball must never sink into the ground nor drop off it.
        float lowest = y0, highest = y0;
        for (int frame = 0; frame < 2 * kFramesPerSecond; ++frame) {
            run.engine.RunFrames(1);
            lowest = std::min(lowest, run.Ball()->transform().Position().y);
            highest = std::max(highest, run.Ball()->transform().Position().y);
        }
        const Vector3 after = run.Ball()->transform().Position();
        EXPECT_GT(after.x - x0, 2.0f);
        EXPECT_GT(lowest, y0 - 0.05f);
        // Rolling through the coins on the flat start must not throw the ball into the air.
        EXPECT_LT(highest, y0 + 0.2f);
        EXPECT_EQ(run.Ball()->touchDirection(), MoveDirection::Right);
        if (!c.touch) run.SavePicture("level_1_after_right.png");

        if (c.touch) run.input.PointerUp(7, button, true);
        else run.input.KeyUp(Key::RightArrow);
        run.engine.RunFrames(1);
        EXPECT_EQ(run.Ball()->touchDirection(), MoveDirection::None);
    }
}

TEST(LevelScene, EachTouchButtonHoldsItsOwnFinger) {
    LevelRun run;
    run.Load(1);
    ASSERT_NE(run.Ball(), nullptr);
    run.Seconds(0.5);
    const Vector2 right = run.CentreOf("MoveRight");
    const Vector2 jump = run.CentreOf("Jump");
    run.input.PointerDown(1, right, true);
    run.input.PointerDown(2, jump, true);
    run.engine.RunFrames(2);
    EXPECT_EQ(run.Ball()->touchDirection(), MoveDirection::Right);
    EXPECT_TRUE(run.Ball()->holdJump());
    // Letting go of jump leaves the other finger's direction held.
    run.input.PointerUp(2, jump, true);
    run.engine.RunFrames(1);
    EXPECT_FALSE(run.Ball()->holdJump());
    EXPECT_EQ(run.Ball()->touchDirection(), MoveDirection::Right);
    run.input.PointerUp(1, right, true);
    run.engine.RunFrames(1);
    EXPECT_EQ(run.Ball()->touchDirection(), MoveDirection::None);
}

// The touch buttons are for a player who touches: a desktop without a touch screen starts
// without them, the first touch shows them (and presses what it lands on), and the keyboard or
// a gamepad hides them again.
TEST(LevelScene, TouchButtonsShowOnlyToAPlayerWhoTouches) {
    for (const bool touchScreen : {false, true}) {
        SCOPED_TRACE(touchScreen ? "a touch screen" : "a desktop");
        platform::Device::SetTouchScreen(touchScreen);
        LevelRun run;
        run.Load(1);
        HideWhileGamepadInUse* hider = nullptr;
        for (const auto& root : run.active().roots())
            if (!hider) hider = root->GetComponent<HideWhileGamepadInUse>();
        ASSERT_NE(hider, nullptr);
        EXPECT_EQ(hider->hidden(), !touchScreen);
        run.input.KeyDown(Key::RightArrow);
        run.engine.RunFrames(2);
        run.input.KeyUp(Key::RightArrow);
        run.engine.RunFrames(1);
        EXPECT_TRUE(hider->hidden()) << "the keyboard steers";
        const Vector2 left = run.CentreOf("MoveLeft");
        run.input.PointerDown(1, left, true);
        run.engine.RunFrames(1);
        EXPECT_FALSE(hider->hidden());
        EXPECT_EQ(run.Ball()->touchDirection(), MoveDirection::Left) << "the first touch presses too";
        run.input.PointerUp(1, left, true);
        run.input.GamepadConnected(0);
        run.input.GamepadButtonDown(0, GamepadButton::DPadRight);
        run.engine.RunFrames(2);
        EXPECT_TRUE(hider->hidden()) << "a gamepad steers";
        // The gamepad drives the ball through the same controls.
        EXPECT_EQ(run.Ball()->touchDirection(), MoveDirection::Right);
    }
    platform::Device::SetTouchScreen(false);
}

// The pause key and the on-screen pause button open the same pause popup, which stops time.
// Every way a player pauses: the same control again resumes (the back keys close the top
// popup, Start and P toggle the pause).
TEST(LevelScene, EveryPauseControlPausesAndResumes) {
    enum class How { KeyP, Escape, GamepadStart, GamepadB, Button };
    struct Case {
        const char* what;
        How how;
    } cases[] = {{"P", How::KeyP},
                 {"Escape (and the phone's back key)", How::Escape},
                 {"gamepad Start", How::GamepadStart},
                 {"gamepad B", How::GamepadB},
                 {"pause button", How::Button}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LevelRun run;
        run.Load(1);
        PopupInGameController* hub = PopupInGameController::Instance();
        ASSERT_NE(hub, nullptr);
        ASSERT_NE(hub->popupPause.Get(), nullptr);
        EXPECT_FALSE(hub->popupPause.Get()->IsShowing());
        run.input.GamepadConnected(1);
        auto press = [&] {
            switch (c.how) {
            case How::KeyP: run.input.KeyDown(Key::P); break;
            case How::Escape: run.input.KeyDown(Key::Escape); break;
            case How::GamepadStart: run.input.GamepadButtonDown(1, GamepadButton::Start); break;
            case How::GamepadB: run.input.GamepadButtonDown(1, GamepadButton::B); break;
            case How::Button: {
                const Vector2 button = run.CentreOf("PauseButton");
                run.input.PointerDown(3, button, true);
                run.input.PointerUp(3, button, true);
                break;
            }
            }
            run.engine.RunFrames(1);
            switch (c.how) {
            case How::KeyP: run.input.KeyUp(Key::P); break;
            case How::Escape: run.input.KeyUp(Key::Escape); break;
            case How::GamepadStart: run.input.GamepadButtonUp(1, GamepadButton::Start); break;
            case How::GamepadB: run.input.GamepadButtonUp(1, GamepadButton::B); break;
            case How::Button: break;
            }
            run.Seconds(0.7);
        };
        press();
        EXPECT_TRUE(hub->popupPause.Get()->IsShowing());
        EXPECT_EQ(Time::timeScale(), 0.0f);
        if (c.how == How::Button) {
            run.SavePicture("level_1_paused.png");
            Time::SetTimeScale(1.0f);
            continue;
        }
        press();
        EXPECT_FALSE(hub->popupPause.Get()->IsShowing());
        EXPECT_EQ(Time::timeScale(), 1.0f);
        EXPECT_EQ(GamePlayController::Instance()->gameState, GameState::Playing);
        Time::SetTimeScale(1.0f);
    }
}

// A map that cannot be built leaves one error line and sends the game to the menu.
TEST(LevelScene, ABrokenMapGoesBackToTheMenuWithOneLogLine) {
    // A folder of its own: test runs of other checkouts may write the same names at once.
    const rb::test::TempFolder folder;
    const std::filesystem::path dir = folder.path();
    const std::string garbled = (dir / "garbled.tmj").string();
    std::ofstream(garbled) << "{ \"width\": 10, \"layers\": [";
    const std::string noStart = (dir / "no_start.tmj").string();
    std::ofstream(noStart) << R"({"type":"map","width":4,"height":4,"tilewidth":32,"tileheight":32,)"
                              R"("orientation":"orthogonal","infinite":false,"layers":[],"tilesets":[]})";
    struct Case {
        const char* name;
        std::string path;
    };
    for (const Case& c : {Case{"missing file", (dir / "nowhere" / "level_1.tmj").string()},
                          Case{"garbled json", garbled}, Case{"no start marker", noStart}}) {
        SCOPED_TRACE(c.name);
        PlayerNotices::Reset();
        LevelRun run([path = c.path](Scene& s, int) { BuildLevelSceneFromMap(s, path); });
        ScopedLogCapture log;
        run.Load(1);
        EXPECT_EQ(run.active().name(), SceneLoader::kMenuScene);
        // The player is told too, on the menu's toast.
        auto toastShown = [] {
            PopupController* popups = PopupController::Instance();
            Toast* toast = popups ? popups->toast.Get() : nullptr;
            return toast && toast->IsShowing() ? toast->descriptionTxt.Get()->text : std::string();
        };
        EXPECT_NE(toastShown().find("could not be loaded"), std::string::npos) << toastShown();
        EXPECT_EQ(GamePlayController::Instance(), nullptr);
        EXPECT_EQ(BallController::Instance(), nullptr);
        // Nothing else complains on the way to the menu either.
        ASSERT_EQ(log.Lines().size(), 1u) << (log.Lines().empty() ? std::string("no line") : log.Lines().back());
        EXPECT_NE(log.Lines()[0].find("Level load failed"), std::string::npos) << log.Lines()[0];
        run.Load(1);
        EXPECT_EQ(toastShown(), "") << "once, however often the map is tried";
    }
    std::filesystem::remove_all(dir);
}

// A map 30 tiles wide and 6 high, its floor the bottom row: the camera never shows past the map's
// sides or below its floor, but the sky above a high ball does show; a ball that falls out of
// the map does not fall for ever.
TEST(LevelScene, AJetpackMapIsFlownWithTheJumpButtonHeld) {
    // A folder of its own: test runs of other checkouts may write the same names at once.
    const rb::test::TempFolder folder;
    const std::filesystem::path dir = folder.path();
    const std::string path = (dir / "flight.tmj").string();
    std::ofstream(path) << R"({"type":"map","width":30,"height":12,"tilewidth":64,"tileheight":64,)"
                           R"("orientation":"orthogonal","infinite":false,"tilesets":[],)"
                           R"("properties":[{"name":"jetpack","type":"bool","value":true}],"layers":[)"
                           R"({"type":"objectgroup","name":"objects","objects":[)"
                           R"({"id":1,"name":"start","type":"StartLevel","x":96,"y":672,"width":0,"height":0},)"
                           R"({"id":2,"name":"floor","type":"Terrain","x":0,"y":704,"width":1920,"height":64}]}]})";
    LevelRun run([path](Scene& s, int) { BuildLevelSceneFromMap(s, path); });
    run.Load(1);
    ASSERT_NE(run.Ball(), nullptr);
    EXPECT_TRUE(run.Ball()->jetpackMode);
    run.Seconds(1.0);
    const float ground = run.Ball()->transform().Position().y;
    run.Ball()->Jump(false);
    run.Seconds(1.5);
    const float high = run.Ball()->transform().Position().y;
    EXPECT_GT(high, ground + 3) << "held thrust keeps climbing, as no jump would";
    run.Ball()->Jump(true);
    run.Seconds(3.0);
    const float sunk = run.Ball()->transform().Position().y;
    EXPECT_LT(sunk, high - 0.5f) << "let go, the half thrust only slows the fall";
    EXPECT_GT(sunk, ground) << "a slow sink, not a drop to the floor";
}

TEST(LevelScene, TheCameraStaysInsideTheMapSidesAndFloorAndAFallOutOfTheMapRevives) {
    // A folder of its own: test runs of other checkouts may write the same names at once.
    const rb::test::TempFolder folder;
    const std::filesystem::path dir = folder.path();
    const std::string path = (dir / "narrow.tmj").string();
    std::ofstream(path) << R"({"type":"map","width":30,"height":6,"tilewidth":64,"tileheight":64,)"
                           R"("orientation":"orthogonal","infinite":false,"tilesets":[],"layers":[)"
                           R"({"type":"objectgroup","name":"objects","objects":[)"
                           R"({"id":1,"name":"start","type":"StartLevel","x":96,"y":288,"width":0,"height":0},)"
                           R"({"id":2,"name":"floor","type":"Terrain","x":0,"y":320,"width":1920,"height":64}]}]})";
    LevelRun run([path](Scene& s, int) { BuildLevelSceneFromMap(s, path); });
    run.Load(1);
    ASSERT_EQ(run.active().name(), "Level 1");
    Camera* camera = Camera::Main();
    ASSERT_NE(camera, nullptr);
    auto* rig = camera->gameObject()->GetComponent<CameraRig>();
    ASSERT_NE(rig, nullptr);
    // Standing at the start, one and a half tiles from the left wall, for a second of play.
    run.Seconds(1.0);
    EXPECT_NEAR(camera->ViewRect().x, 0.0f, 0.01f) << "the left edge";
    EXPECT_NEAR(camera->ViewRect().y, 0.0f, 0.01f) << "the floor";

    const float halfH = camera->orthographicSize, halfW = halfH * 16.0f / 9.0f;
    ASSERT_LT(2 * halfW, 30.0f) << "the test map must be wider than the view";
    struct Case {
        const char* name;
        Vector2 ball;
        float left, bottom;  // the view's edges expected, world units
    } cases[] = {
        {"at the right edge", {29.5f, 1.5f}, 30.0f - 2 * halfW, 0.0f},
        {"in the middle, on the floor", {15.0f, 1.5f}, 15.0f + 2.5f - halfW, 0.0f},
        {"falling below the floor", {15.0f, -4.0f}, 15.0f + 2.5f - halfW, 0.0f},
        {"high above the map: open sky", {15.0f, 20.0f}, 15.0f + 2.5f - halfW, 20.0f + 0.8f - halfH},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        run.Ball()->transform().SetPosition({c.ball.x, c.ball.y, 0});
        rig->CenterOnTargets();
        EXPECT_NEAR(camera->ViewRect().x, c.left, 0.01f);
        EXPECT_NEAR(camera->ViewRect().y, c.bottom, 0.01f);
    }

    // Out through the floor, as through a bottomless pit: the ball dies once it is out of sight,
    // even while it blinks from a hit; the camera stops and the death plays at the bottom edge of
    // the screen over the pit; then the ball revives at the start with a life less.
    run.Ball()->transform().SetPosition({15.0f, 1.5f, 0});
    run.Seconds(0.5);
    const int lives = run.data->GetCurrentLife();
    run.Ball()->health->SetInviolable(true);
    run.Ball()->transform().SetPosition({15.0f, -0.5f, 0});
    int frames = 0;
    while (!run.Ball()->IsDie() && frames < 2 * kFramesPerSecond) {
        run.engine.RunFrames(1);
        ++frames;
    }
    ASSERT_TRUE(run.Ball()->IsDie()) << "still falling " << run.Ball()->transform().Position().y;
    const float viewAtDeath = camera->ViewRect().x;
    run.Seconds(0.4);
    ASSERT_TRUE(run.Ball()->IsDie());
    const Vector3 shown = run.Ball()->transform().Position();
    EXPECT_NEAR(shown.x, 15.0f, 1.0f) << "over the pit it fell into";
    EXPECT_GT(shown.y, camera->ViewRect().y) << "in sight";
    EXPECT_LT(shown.y, camera->ViewRect().y + 1.5f) << "at the bottom edge";
    EXPECT_NEAR(camera->ViewRect().x, viewAtDeath, 0.01f) << "the camera stops";
    while (run.Ball()->IsDie() && frames < 10 * kFramesPerSecond) {
        run.engine.RunFrames(1);
        ++frames;
    }
    run.Seconds(1.0);
    EXPECT_NEAR(camera->ViewRect().x, 0.0f, 0.5f) << "the camera is back with the ball at the start";
    EXPECT_FALSE(run.Ball()->IsDie());
    EXPECT_EQ(run.data->GetCurrentLife(), lives - 1);
    EXPECT_NEAR(run.Ball()->transform().Position().x, 1.5f, 0.3f) << "back at the start";
    std::filesystem::remove_all(dir);
}

// The HUD names the level; only the first level explains the controls, and only for a while.
TEST(LevelScene, TheHudNamesTheLevelAndTheFirstOneExplainsTheControls) {
    struct Case {
        int level;
        bool hint;
    } cases[] = {{1, true}, {2, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        LevelRun run;
        run.Load(c.level);
        GameObject* hud = nullptr;
        for (const auto& root : run.active().roots())
            if (root->name == "Hud") hud = root.get();
        ASSERT_NE(hud, nullptr);
        GameObject* title = hud->Find("Title/Value");
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->GetComponent<Text>()->text, "Level " + std::to_string(c.level));
        GameObject* hint = hud->Find("ControlsHint");
        EXPECT_EQ(hint && hint->activeInHierarchy(), c.hint);
        if (!hint) continue;
        run.Seconds(5.0);
        EXPECT_TRUE(hint->activeInHierarchy()) << "long enough to read";
        run.Seconds(1.5);
        EXPECT_FALSE(hint->activeInHierarchy());
    }
}

// Rolling out through the gate says so: the banner pops in with the run's stars and coins while
// the win sound plays, keeps growing with time stopped, takes no touch, and goes with the scene.
TEST(LevelScene, AWinShowsTheBannerUntilTheNextLevelWithoutTakingTouches) {
    LevelRun run;
    run.Load(1);
    GamePlayController* level = GamePlayController::Instance();
    ASSERT_NE(level, nullptr);
    ASSERT_EQ(level->starList.size(), 3u);
    level->CollectStar(nullptr);
    level->CollectStar(nullptr);
    level->CollectCoin(4, run.Ball()->gameObject());
    run.Ball()->Win(nullptr);
    run.engine.RunFrames(1);
    ASSERT_EQ(run.active().name(), "Level 1") << "the win sound is still playing";
    GameObject* banner = nullptr;
    for (const auto& root : run.active().roots())
        if (root->name == "WinBanner") banner = root.get();
    ASSERT_NE(banner, nullptr);
    EXPECT_TRUE(banner->activeInHierarchy());
    EXPECT_EQ(banner->Find("Panel/Title")->GetComponent<Text>()->text, "LEVEL COMPLETE!");
    EXPECT_EQ(banner->Find("Panel/Coins")->GetComponent<Text>()->text, "4");
    // A coin the magnet was drawing lands after the ball went in: it counts, and shows.
    level->CollectCoin(2, run.Ball()->gameObject());
    run.engine.RunFrames(1);
    EXPECT_EQ(banner->Find("Panel/Coins")->GetComponent<Text>()->text, "6");
    struct StarCase {
        const char* path;
        bool lit;
    } stars[] = {{"Panel/Star0", true}, {"Panel/Star1", true}, {"Panel/Star2", false}};
    for (const StarCase& c : stars) {
        SCOPED_TRACE(c.path);
        GameObject* star = banner->Find(c.path);
        ASSERT_NE(star, nullptr);
        EXPECT_EQ(star->GetComponent<UiImage>()->color == Color::white(), c.lit);
    }

    // Unscaled: the banner opens even with time stopped.
    GameObject* panel = banner->Find("Panel");
    Time::SetTimeScale(0.0f);
    run.Seconds(0.6);
    EXPECT_NEAR(panel->transform().LocalScale().x, 1.0f, 1e-3f);
    Time::SetTimeScale(1.0f);
    run.SavePicture("level_1_win_banner.png");

    // Nothing on the banner answers a finger, at its middle or on its title.
    for (const char* path : {"Panel", "Panel/Title", "Panel/Star1"}) {
        SCOPED_TRACE(path);
        const auto corners = banner->Find(path)->GetComponent<RectTransform>()->WorldCorners();
        const Vector2 centre{(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
        Graphic* hit = UiSystem::Get(run.engine).Raycast(centre);
        for (GameObject* g = hit ? hit->gameObject() : nullptr; g; g = g->parent()) EXPECT_NE(g, banner);
    }

    run.Seconds(5.0);
    EXPECT_EQ(run.active().name(), "Level 2") << "the win goes on as before";
    for (const auto& root : run.active().roots()) EXPECT_NE(root->name, "WinBanner");
}


// The life counter names what it counts, since its heart is the hit points' heart; none of the
// top bar's pieces lie on one another.
TEST(LevelScene, TheLifeCounterIsCaptionedAndTheTopBarDoesNotOverlap) {
    LevelRun run;
    run.Load(1);
    GameObject* hud = nullptr;
    for (const auto& root : run.active().roots())
        if (root->name == "Hud") hud = root.get();
    ASSERT_NE(hud, nullptr);
    ASSERT_NE(hud->Find("Lives/Caption"), nullptr);
    EXPECT_EQ(hud->Find("Lives/Caption")->GetComponent<Text>()->text, "LIVES");
    auto box = [hud](const char* path) {
        GameObject* go = hud->Find(path);
        EXPECT_NE(go, nullptr) << path;
        if (!go) return Rect{};
        const auto c = go->GetComponent<RectTransform>()->WorldCorners();
        return Rect{c[0].x, c[0].y, c[2].x - c[0].x, c[2].y - c[0].y};
    };
    const std::vector<std::vector<const char*>> groups = {
        {"Title", "Lives", "Coins"},
        {"Lives/Caption", "Lives/Icon", "Lives/Value"},
    };
    for (const auto& group : groups) {
        for (size_t i = 0; i < group.size(); ++i) {
            for (size_t j = i + 1; j < group.size(); ++j) {
                EXPECT_FALSE(box(group[i]).Overlaps(box(group[j]))) << group[i] << " overlaps " << group[j];
            }
        }
    }
}

// ---------------------------------------------------------------- layout

// A widget as the player sees it: its path and its rectangle on the canvas.
// The level's HUD with large counts, and every popup a level opens, are tidy on a 16:9 screen,
// a phone's 19.5:9 and a tablet's 4:3. Widgets added later (a boss bar) are checked the same way.
TEST(LevelScene, NoWidgetOverlapsAnotherOrLeavesTheScreen) {
    platform::Device::SetTouchScreen(true);
    LevelRun run;
    run.Load(2);
    GamePlayController* level = GamePlayController::Instance();
    ASSERT_NE(level, nullptr);
    // Counts as large as a long game gives.
    run.data->AddLife(94);
    level->CollectCoin(99999, nullptr);
    run.Seconds(0.2);
    run.SavePicture("level_2_hud_large_counts.png");

    std::vector<std::string> seen;
    std::vector<const GameObject*> hud;
    for (const auto& root : run.active().roots())
        if (root->name == "Hud" || root->name == "PauseCanvas" || root->name == "TouchControls") hud.push_back(root.get());
    ASSERT_EQ(hud.size(), 3u);
    // The three canvases share the screen: their widgets are one set of siblings.
    std::vector<Placed> top;
    for (const GameObject* canvas : hud) {
        for (const Placed& p : ShownChildren(*canvas, canvas->name + "/")) top.push_back(p);
        ExpectOnScreen(*canvas, "HUD");
        for (const auto& child : canvas->children())
            if (Shown(*child)) ExpectTidy(*child, "HUD", &seen);
    }
    for (size_t i = 0; i < top.size(); ++i)
        for (size_t j = i + 1; j < top.size(); ++j)
            EXPECT_FALSE(Clash(top[i], top[j])) << "HUD: " << top[i].path << " overlaps " << top[j].path;
    EXPECT_GE(top.size(), 8u);

    PopupInGameController* hub = PopupInGameController::Instance();
    ASSERT_NE(hub, nullptr);
    struct Shown {
        const char* what;
        std::function<BasePopup*()> open;
    } popups[] = {
        {"pause", [&] { hub->OpenPopupPause(); return hub->popupPause.Get(); }},
        {"revive", [&] { hub->OpenPopupRevive([] {}, [] {}, "classic"); return hub->popupRevive.Get(); }},
        {"receive skin", [&] { hub->OpenPopupReceiveSkin("classic", [] {}); return hub->popupReceiveSkin.Get(); }},
    };
    for (const auto& p : popups) {
        SCOPED_TRACE(p.what);
        BasePopup* popup = p.open();
        ASSERT_NE(popup, nullptr);
        run.Seconds(3.0);  // opened, and any delayed button shown
        ExpectOnScreen(*popup->gameObject(), p.what);
        ExpectTidy(*popup->gameObject(), p.what, nullptr);
        if (const GameObject* container = popup->gameObject()->Find("Container")) ExpectOnPanel(*container, p.what);
        popup->Close();
        run.Seconds(1.0);
        Time::SetTimeScale(1.0f);
    }
    platform::Device::SetTouchScreen(false);
}

}  // namespace
}  // namespace rb::game
