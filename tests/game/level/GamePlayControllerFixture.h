/*
 * Sets up a playable level in one constructor and records what the level asks of the world around
 * it: analytics events, level and menu loads, revive offers. A test picks LevelOptions, builds a
 * LevelScene, acts on the controller or the ball, steps time with Run and reads the records. The
 * controller's callbacks capture the LevelScene by address, so it must not be copied or moved
 * while in use. Static settings are written before the components that depend on them are added,
 * and the ad factory and network override are cleared on destruction.
 */
#pragma once
// A small level scene: game data over an in-memory save, the level controller with a minimal
// HUD, a start checkpoint, and the player's ball from its prefab on a floor.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/camera/ScreenTransition.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/ui/Text.h"
#include "game/ball/BallController.h"
#include "game/data/GameDataManager.h"
#include "game/level/CheckPoint.h"
#include "game/level/GamePlayController.h"
#include "game/level/StartLevel.h"
#include "game/prefabs/BallPrefab.h"
#include "engine/platform/Device.h"
#include "game/services/AdManager.h"
#include "game/services/IAdClient.h"
#include "game/services/ILogService.h"
#include "game/services/LogEventManager.h"

namespace playtest {

using namespace rb;
using namespace rb::game;

struct LogLine {
    std::string name;
    LogParameters params;
};

// Keeps what the level sends to analytics, in order.
class RecordingLog final : public ILogService {
public:
    // Keeps plain pointers: both lists belong to the caller and must outlive this service.
    RecordingLog(std::vector<LogLine>* lines, std::vector<std::pair<std::string, std::string>>* properties)
        : lines_(lines), properties_(properties) {}
    void Init() override {}
    // Stored with empty parameters, so events of both forms stay in one ordered list.
    void LogEvent(const std::string& name) override { lines_->push_back({name, {}}); }
    void LogEvent(const std::string& name, const LogParameters& p) override { lines_->push_back({name, p}); }
    void LogUSerProperties(const std::string& k, const std::string& v) override { properties_->emplace_back(k, v); }

private:
    std::vector<LogLine>* lines_;
    std::vector<std::pair<std::string, std::string>>* properties_;
};

struct LevelOptions {
    int level = 2;
    // The player's furthest level at the start. Equal to level, a win is a first win; greater, the
    // run is a replay. Progress already saved in a shared store takes precedence over it.
    int frontier = 2;
    int lives = 3;
    bool withBall = true;
    bool afterSceneChange = false;  // not the first level since start: the screen transition runs
    bool showBanner = false;
    std::function<std::unique_ptr<IAdClient>()> adClient = nullptr;  // set: the scene has the ad facade
};

class LevelScene {
public:
    // Passing the same store to two scenes in turn lets the second see what the first saved;
    // without one, each scene starts from a fresh store.
    explicit LevelScene(LevelOptions o = {}, std::shared_ptr<platform::KeyValueStore> sharedStore = nullptr)
        : store(sharedStore ? std::move(sharedStore) : std::make_shared<platform::KeyValueStore>("")) {
        // The settings are global, so they are reset before the file is read. This has to come
        // before the NameToLayer calls below, which look up layers by name.
        PhysicsSettings::Global().ResetToDefaults();
        PhysicsSettings::Global().LoadFromFile(std::string(RB_CONTENT_DIR) + "/config/physics_layers.json");
        // Static, and cleared when a level starts, so it is written anew for every scene.
        GameDataManager::FirstOpen = !o.afterSceneChange;
        // The controller reads its level number from this name: "Level 4" gives 4.
        scene = &engine.scenes().CreateEmptyActiveScene("Level " + std::to_string(o.level));

        data = scene->CreateObject("GameData")->AddComponent<GameDataManager>();
        // The store and the start values must be set before LoadUserData, which takes the player's
        // progress from them.
        data->saveService = store;
        data->startData = StartData{o.frontier, o.lives, "classic"};
        data->LoadUserData();
        data->showBannerInGame = o.showBanner;
        // Set low so that the level number does not hold back the interstitial after a win.
        data->minLevelShowInterstitial = 1;
        if (o.adClient) {
            // The network override and the client factory are in place before AdManager is added,
            // so it cannot start up without them.
            platform::Device::SetNetworkOverride(platform::NetworkReachability::ReachableViaLocalAreaNetwork);
            AdManager::clientFactory = o.adClient;
            ads = scene->CreateObject("Ads")->AddComponent<AdManager>();
            // Empty callbacks take the place of the popup and the toast, for which this scene has
            // no objects.
            ads->showNoInternet = [] {};
            ads->showToast = [](const std::string&) {};
        }

        // Comes before the controller, so that the level_start event of the first frame is already
        // recorded.
        auto* log = scene->CreateObject("Analytics")->AddComponent<LogEventManager>();
        log->SetService(std::make_unique<RecordingLog>(&events, &userProperties));

        GameObject* floor = scene->CreateObject("Floor");
        floor->SetLayer(Physics2D::NameToLayer("Ground"));
        // The box is one unit high and centred at -0.5, which puts its upper face at y = 0, just
        // below the ball's starting place.
        floor->transform().SetPosition({0, -0.5f, 0});
        floor->AddComponent<BoxCollider2D>()->SetSize({200, 1});

        GameObject* startObj = scene->CreateObject("Start");
        // Five units to the left of where the ball is made, so a return to this checkpoint can be
        // told from staying put.
        startObj->transform().SetPosition({-5, 1, 0});
        startCheckPoint = startObj->AddComponent<CheckPoint>();
        auto* start = startObj->AddComponent<StartLevel>();
        start->checkPoint = startCheckPoint;

        GameObject* hud = scene->CreateObject("Hud");
        for (int i = 0; i < 3; ++i) hp.push_back(scene->CreateObject("Hp" + std::to_string(i), hud));
        for (int i = 0; i < 3; ++i) stars.push_back(scene->CreateObject("Star" + std::to_string(i), hud));
        lifeText = scene->CreateObject("Lives", hud)->AddComponent<Text>();
        coinText = scene->CreateObject("Coins", hud)->AddComponent<Text>();

        controller = scene->CreateObject("GamePlay")->AddComponent<GamePlayController>();
        for (GameObject* g : hp) controller->hpList.emplace_back(g);
        for (GameObject* g : stars) controller->starList.emplace_back(g);
        controller->lifeText = lifeText;
        controller->coinText = coinText;
        // Records the request and loads nothing, so the scene stays alive and can be inspected
        // after a win or a loss.
        controller->loadLevel = [this](int next) { loadedLevels.push_back(next); };
        controller->loadMenu = [this] { ++menuLoads; };
        // Keeps both answers unanswered. The level waits until the test calls reviveWatch or
        // reviveClose, and these are empty until an offer has been made.
        controller->openPopupRevive = [this](std::function<void()> watch, std::function<void()> close,
                                             const std::string&) {
            ++reviveOffers;
            reviveWatch = std::move(watch);
            reviveClose = std::move(close);
        };

        // Stays null for a first level, so tests check it before use.
        if (o.afterSceneChange) transition = scene->CreateObject("Transition")->AddComponent<ScreenTransition>();
        if (o.withBall) {
            ballObj = BallPrefab::Create(*scene, {0, 0.5f, 0});
            ball = ballObj->GetComponent<BallController>();
        }
        // Lets the components start: after this frame the level is Playing, the HUD is filled and
        // level_start has been logged.
        engine.RunFrames(1);
    }
    // The game's layer settings stay loaded: other scenes in the same run expect them.
    ~LevelScene() {
        // The factory may capture locals of the test that set it, so it must not remain for the
        // next scene.
        AdManager::clientFactory = nullptr;
        platform::Device::SetNetworkOverride(std::nullopt);
    }

    std::vector<std::string> EventNames() const {
        std::vector<std::string> names;
        for (const LogLine& l : events) names.push_back(l.name);
        return names;
    }

    // Turns seconds into whole frames at 60 a second, so 0.25 gives 15. Rounding keeps a product
    // that falls just short of a whole number from losing a frame.
    void Run(double seconds) { engine.RunFrames(static_cast<int>(std::lround(seconds * 60.0))); }

    // A trigger area of the given size on a named layer, tagged as asked.
    GameObject* Body(const std::string& name, Vector3 at, const char* layerName, const std::string& tag = "Untagged") {
        GameObject* g = scene->CreateObject(name);
        // The layer must be one named in the loaded physics settings.
        g->SetLayer(Physics2D::NameToLayer(layerName));
        g->tag = tag;
        g->transform().SetPosition(at);
        auto* c = g->AddComponent<CircleCollider2D>();
        c->SetTrigger(true);
        return g;
    }

    // Declared before the engine so that they outlive the scene that writes to them.
    std::vector<LogLine> events;
    std::vector<std::pair<std::string, std::string>> userProperties;
    Engine engine{{.deterministic = true}};
    std::shared_ptr<platform::KeyValueStore> store;
    Scene* scene = nullptr;
    GameDataManager* data = nullptr;
    CheckPoint* startCheckPoint = nullptr;
    GamePlayController* controller = nullptr;
    GameObject* ballObj = nullptr;
    BallController* ball = nullptr;
    std::vector<GameObject*> hp;
    std::vector<GameObject*> stars;
    Text* lifeText = nullptr;
    Text* coinText = nullptr;
    ScreenTransition* transition = nullptr;
    AdManager* ads = nullptr;

    std::vector<int> loadedLevels;
    int menuLoads = 0;
    int reviveOffers = 0;
    std::function<void()> reviveWatch;
    std::function<void()> reviveClose;
};

}  // namespace playtest
