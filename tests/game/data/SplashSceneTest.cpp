/*
 * Runs the real game scenes from the splash scene onward and checks where the player lands: in the
 * frontier level, or in the menu once the levels are finished. It also checks that the data
 * manager and loading screen persist across loads, while the popup controller belongs to the
 * level. MakeData has to come before the splash scene is loaded, so that the scene finds a manager
 * with the test's values. RunScenes then steps the engine and records each change of active scene.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/KeyValueStore.h"
#include "game/data/GameDataManager.h"
#include "game/data/Loading.h"
#include "game/data/SceneLoader.h"
#include "game/data/SplashScene.h"
#include "game/scenes/GameScenes.h"
#include "game/services/PopupController.h"

namespace rb::game::test {
namespace {

// Turns seconds into a number of frames: 4 seconds come to about 240.
constexpr float kFrame = 1.0f / 60.0f;

// The first scene as the app starts it, with the save kept in memory: the data manager is made
// ahead (as a long-lived object) so the test owns its save, and the first scene keeps it.
class SplashSceneTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterGameScenes(engine, {.serviceFacades = false, .levelBuilder = {}}); }

    // Call it before any frame runs. The manager is made in a new Boot scene and given its store
    // and levels, and is then marked to survive the loads that follow.
    GameDataManager* MakeData(int32_t startLevel, int32_t maxLevel) {
        GameObject* go = engine.scenes().CreateEmptyActiveScene("Boot").CreateObject("GameDataManager");
        auto* data = go->AddComponent<GameDataManager>();
        data->saveService = store;
        data->startData.level = startLevel;
        data->maxLevel = maxLevel;
        DontDestroyOnLoad(go);
        return data;
    }
    // Returns a copy, so the name stays usable after its scene has been replaced.
    std::string ActiveName() { return engine.scenes().activeScene()->name(); }
    // The active scene names seen frame by frame, changes only.
    std::vector<std::string> RunScenes(float seconds) {
        // Starts with the scene active before the first frame, which is why the expected lists
        // begin with Boot.
        std::vector<std::string> seen{ActiveName()};
        for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
            engine.RunFrames(1);
            // A reload of a scene under the same name is not recorded, because names alone are
            // compared.
            if (ActiveName() != seen.back()) seen.push_back(ActiveName());
        }
        return seen;
    }

    Engine engine{{.deterministic = true}};
    std::shared_ptr<platform::KeyValueStore> store = std::make_shared<platform::KeyValueStore>("");
};

TEST_F(SplashSceneTest, StartsInTheFrontierLevelOrInTheMenuOnceEveryLevelIsDone) {
    struct Case {
        int32_t frontier, maxLevel;
        const char* expected;
    } cases[] = {
        {1, 12, "Level 1"},  // a new player: never the menu
        {7, 12, "Level 7"},
        {12, 12, "Level 12"},  // the last level is still to play
        {13, 12, "Menu"},      // every level finished
        {0, 12, "Level 1"},    // a first-run value that names no level
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        // A fresh store keeps what one case saved from deciding where the next one starts.
        store = std::make_shared<platform::KeyValueStore>("");
        GameDataManager* data = MakeData(c.frontier, c.maxLevel);
        ASSERT_TRUE(engine.scenes().LoadScene(kSplashScene));
        std::vector<std::string> seen = RunScenes(4.0f);
        // Comparing the whole list also rules out a short visit to the menu on the way to a level.
        EXPECT_EQ(seen, (std::vector<std::string>{"Boot", "Splash", c.expected}));
        EXPECT_EQ(GameDataManager::Instance(), data) << "the existing manager is kept, not made again";
        EXPECT_TRUE(data->IsLoaded());
        // Scene loads do not remove these two, so they are destroyed by hand. Otherwise the next
        // case would find the old manager with the old levels.
        Destroy(data->gameObject());
        if (Loading* l = Loading::Instance()) Destroy(l->gameObject());
        engine.RunFrames(1);
    }
}

TEST_F(SplashSceneTest, TheLongLivedObjectsOutliveEveryLoad) {
    MakeData(1, 12);
    ASSERT_TRUE(engine.scenes().LoadScene(kSplashScene));
    RunScenes(4.0f);
    ASSERT_EQ(ActiveName(), "Level 1");
    Loading* loading = Loading::Instance();
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(loading->scene(), &engine.scenes().persistentScene());
    EXPECT_FALSE(loading->container->activeSelf()) << "hidden again in the new scene";
    ASSERT_NE(PopupController::Instance(), nullptr) << "the level has its own popup owner";
    // Unlike the manager and the loading screen, the popup controller sits in the active scene and
    // goes when that scene does.
    EXPECT_EQ(PopupController::Instance()->scene(), engine.scenes().activeScene());

    SceneLoader::LoadMenu();
    // One frame is enough here because LoadMenu switches directly, while the splash scene takes
    // its time before moving on.
    engine.RunFrames(1);
    EXPECT_EQ(ActiveName(), "Menu");
    EXPECT_EQ(Loading::Instance(), loading);
    ASSERT_NE(GameDataManager::Instance(), nullptr);
    EXPECT_EQ(GameDataManager::Instance()->scene(), &engine.scenes().persistentScene());

    // The first scene loaded again keeps the one loading screen.
    ASSERT_TRUE(engine.scenes().LoadScene(kSplashScene));
    RunScenes(4.0f);
    EXPECT_EQ(ActiveName(), "Level 1");
    EXPECT_EQ(Loading::Instance(), loading);
    // Instance alone could not reveal a second loading screen, so the persistent scene is searched
    // and counted.
    EXPECT_EQ(engine.scenes().persistentScene().FindObjectsOfType<Loading>(true).size(), 1u);
}

TEST_F(SplashSceneTest, WithoutTheLongLivedObjectsItSaysSoAndStays) {
    engine.scenes().CreateEmptyActiveScene("Boot");
    // This scene holds the splash component alone, with neither a data manager nor a loading
    // screen.
    engine.scenes().Register("Bare", [](Scene& s) { s.CreateObject("Starter")->AddComponent<SplashScene>(); });
    // Capturing starts before the load, so a message logged as the component starts is caught too.
    ScopedLogCapture logs;
    ASSERT_TRUE(engine.scenes().LoadScene("Bare"));
    RunScenes(3.0f);
    EXPECT_EQ(ActiveName(), "Bare");
    EXPECT_TRUE(logs.Contains("SplashScene"));
}

}  // namespace
}  // namespace rb::game::test
