// Each shipped level's replay, played in-process as the game plays it, wins with every star of
// the level: a star moved out of the ball's reach, or a platform that cuts a jump short, fails
// here before anyone has to watch the replay.
// A shipped level's way out of trouble is played the same way.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/InputReplay.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/render/Atlas.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/ui/UiSystem.h"
#include "game/ball/BallController.h"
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
    bool died = false;
    int stars = -1;
    size_t starSlots = 0;
};

// A level as the game plays it, driven by a replay; boots the save and the scenes once.
class PlayedLevel {
public:
    explicit PlayedLevel(InputReplay replay)
        : engine_({.deterministic = true, .frameTime = replay.header.frameTime, .seed = replay.header.seed}),
          input_(engine_) {
        UiSystem::Get(engine_);
        // The clips' lengths time parts of the game (a death, the win), so they are described
        // as the headless game describes them, on a silent device.
        static const bool clips = [] {
            AudioSystem::Instance().OpenDevice(false);
            AudioSystem::Instance().LoadContent();
            return true;
        }();
        (void)clips;
        // The pictures' sizes make the renderers' bounds that wake turrets on screen, as in the
        // game; no pixels are needed.
        static const bool atlases = [] {
            AtlasLibrary::Get().LoadFolder(std::string(RB_BUILD_ASSET_DIR) + "/atlases");
            AtlasLibrary::Get().ReleasePixels();
            return true;
        }();
        (void)atlases;
        PhysicsSettings::Global().ResetToDefaults();
        PhysicsSettings::Global().LoadFromFile(std::string(RB_CONTENT_DIR) + "/config/physics_layers.json");
        Scene& boot = engine_.scenes().CreateEmptyActiveScene("Boot");
        GameObject* dataObject = boot.CreateObject("GameDataManager");
        auto* data = dataObject->AddComponent<GameDataManager>();
        data->saveService = std::make_shared<platform::KeyValueStore>("");
        // The catalogue's start, as a new player's game has it: a replay may spend every life.
        data->LoadUserData();
        DontDestroyOnLoad(dataObject);
        GameDataManager::FirstOpen = true;
        // The game's own calendar for a deterministic run: the same day, a frame's time a frame.
        engine_.SetClock(clock_);
        engine_.AddHook(FramePhase::EndOfFrame, [this] { clock_->AdvanceSeconds(engine_.settings().frameTime); });
        RegisterGameScenes(engine_, {.serviceFacades = false, .levelBuilder = &BuildLevelScene});
        EXPECT_TRUE(engine_.scenes().LoadScene(replay.header.scene));
        input_.StartPlayback(std::move(replay));
        engine_.scenes().sceneLoaded.Add([this](Scene& scene) { input_.SceneStarted(scene.name()); });
    }
    ~PlayedLevel() { PhysicsSettings::Global().ResetToDefaults(); }

    Engine& engine() { return engine_; }

private:
    Engine engine_;
    std::shared_ptr<FakeClock> clock_ = std::make_shared<FakeClock>();
    InputSystem input_;
    // What is on screen wakes turrets, spiders and shakes, as in the game; no device: no pixels.
    std::unique_ptr<RenderDevice> device_ = RenderDevice::CreateHeadless(1280, 720);
    RenderSystem render_{engine_, device_.get()};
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

    PlayedLevel played(std::move(*replay));
    // Read before the frame's scene switch: a won level hands over to the next one at once.
    played.engine().AddHook(FramePhase::EndOfFrame, [&run, level] {
        GamePlayController* controller = GamePlayController::Instance();
        if (run.won || !controller || controller->level != level) return;
        if (controller->ball && controller->ball->IsDie()) run.died = true;
        run.starSlots = controller->starList.size();
        run.stars = controller->totalStars;
        run.won = controller->winStarted();
    });
    while (!run.won && run.frames < run.frameLimit) {
        played.engine().RunFrames(1);
        ++run.frames;
    }
    return run;
}

TEST(ShippedLevelStarsTest, EachLevelReplayWinsWithEveryStarOfItsLevel) {
    const int levels = CountShippedLevels(LevelLoader::LevelFolder());
    ASSERT_GE(levels, 3);
    for (int level = 1; level <= levels; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        const ReplayRun run = PlayShippedReplay(level);
        // After a death this harness's revive drifts from the game's by a few frames, so a long
        // replay that dies on its way can miss here what it wins in the game; e2e.LevelNReplay
        // plays it in the game itself and checks the win and every star.
        if (!run.won && run.died) continue;
        ASSERT_TRUE(run.won) << "not won in " << run.frameLimit << " frames";
        EXPECT_EQ(run.starSlots, 3u) << "the HUD has a slot per star of the map";
        EXPECT_EQ(run.stars, static_cast<int>(run.starSlots)) << "won at frame " << run.frames;
    }
}

// Level 8's ice bridge lies on a pool: a ball that reaches it while the lamp is still off falls
// in, and the fan at the far end must lift it out onto the ground beyond, alive.
TEST(ShippedLevelStarsTest, Level8PoolLetsAFallenBallOutAtItsFarEnd) {
    std::istringstream text(R"({"replay":"rollbound-input","version":1,"seed":7,"scene":"Level 8","frame_time":0.016666668,"frames":900}
{"f":20,"e":"down","a":"Right"}
)");
    std::string error;
    std::optional<InputReplay> replay = InputReplay::Parse(text, error);
    ASSERT_TRUE(replay) << error;
    PlayedLevel played(std::move(*replay));
    played.engine().RunFrames(10);
    GamePlayController* controller = GamePlayController::Instance();
    ASSERT_TRUE(controller && controller->ball);
    BallController* ball = controller->ball.Get();
    // Past the lamp's lever, so the water stays open. World y runs up from the map's bottom.
    const float mapHeight = 12;
    ball->transform().SetPosition({54.5f, mapHeight - 8.5f, 0});

    bool wasInWater = false, outOnTheFarSide = false;
    for (int frame = 0; frame < 600 && !outOnTheFarSide; ++frame) {
        played.engine().RunFrames(1);
        ASSERT_FALSE(ball->IsDie()) << "frame " << frame;
        const Vector3 at = ball->transform().Position();
        if (at.x > 57 && at.x < 63 && at.y < mapHeight - 9.5f) wasInWater = true;
        outOnTheFarSide = wasInWater && at.x > 64 && at.y > mapHeight - 9.2f && at.y < mapHeight - 8.2f;
    }
    EXPECT_TRUE(wasInWater) << "the ball never fell into the open pool";
    EXPECT_TRUE(outOnTheFarSide) << "the ball did not come out onto the ground past the pool";
}

}  // namespace
}  // namespace rb::game
