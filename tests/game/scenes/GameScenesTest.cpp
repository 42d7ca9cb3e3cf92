/*
 * Checks how scene names lead to scenes, and how the first scene sets up the services that the
 * later ones share. RegisterGameScenes fills the engine's scene manager; a test then loads a scene
 * by name, runs frames until it is active and inspects it. Tests that need no services switch the
 * facades off in the options. The last test leaves them on, supplies quiet services in place of
 * the real ones and goes through the first scene twice.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/Device.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/ui/Text.h"
#include "game/data/GameDataManager.h"
#include "game/data/IRemoteConfigService.h"
#include "game/data/Loading.h"
#include "game/data/RemoteConfigManager.h"
#include "game/scenes/GameScenes.h"
#include "game/services/RatingHelper.h"
#include "game/services/AdManager.h"
#include "game/services/IAdClient.h"
#include "game/services/ILogService.h"
#include "game/services/LogEventManager.h"
#include "game/services/PopupController.h"
#include "game/services/Toast.h"

namespace rb::game::test {
namespace {

// The result 0 means that the name is not a level. The form is strict: one space, no sign, nothing
// after the digits and a capital L. A number too large for an int gives 0 as well and does not
// wrap round to some other level.
TEST(GameScenesTest, LevelSceneNamesParseOnlyWhenWholeAndPositive) {
    struct Case {
        const char* name;
        int level;
    } cases[] = {
        {"Level 1", 1},    {"Level 12", 12}, {"Level 0", 0},   {"Level -3", 0},  {"Level +2", 0},
        {"Level 1a", 0},   {"Level ", 0},    {"level 1", 0},   {"Level  1", 0},  {"Level 99999999999", 0},
        {"Menu", 0},       {"SquidGame", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseLevelSceneName(c.name), c.level) << c.name;
}

// Level scenes are accepted by the form of their name, so "Level 250" can be built while "Level 0"
// and "Level x" cannot. Index 0 matters because it is the scene that comes first.
TEST(GameScenesTest, TheFirstSceneComesFirstAndEveryNamedSceneCanBeBuilt) {
    Engine engine{{.deterministic = true}};
    RegisterGameScenes(engine, {.serviceFacades = false, .levelBuilder = {}});
    SceneManager& scenes = engine.scenes();
    EXPECT_EQ(scenes.NameAt(0), kSplashScene);
    for (const char* name : {"Menu", "SquidGame", "Level 1", "Level 250"}) EXPECT_TRUE(scenes.CanBuild(name)) << name;
    for (const char* name : {"Level 0", "Level x", "Nowhere"}) EXPECT_FALSE(scenes.CanBuild(name)) << name;
}

TEST(GameScenesTest, AStandInLevelHasItsLabelAndItsPopupOwner) {
    Engine engine{{.deterministic = true}};
    engine.scenes().CreateEmptyActiveScene("Boot");
    RegisterGameScenes(engine, {.serviceFacades = false, .levelBuilder = {}});
    ASSERT_TRUE(engine.scenes().LoadScene("Level 5"));
    // The new scene is looked at only after a frame has run.
    engine.RunFrames(1);
    Scene* level = engine.scenes().activeScene();
    ASSERT_EQ(level->name(), "Level 5");
    Text* label = level->FindObjectOfType<Text>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text, "Level 5");
    PopupController* popups = PopupController::Instance();
    ASSERT_NE(popups, nullptr);
    // The popup owner belongs to the level itself, so a message shown here appears in this scene
    // and goes away with it.
    EXPECT_EQ(popups->scene(), level);
    ASSERT_TRUE(popups->toast);
    popups->ShowToast("Not enough Coin");
    EXPECT_EQ(popups->Top(), popups->toast.Get());
}

// The builder gets the number already parsed from the name, so "Level 9" arrives as 9, and what it
// creates goes into the scene it is handed.
TEST(GameScenesTest, AGivenLevelBuilderReplacesTheStandIn) {
    Engine engine{{.deterministic = true}};
    engine.scenes().CreateEmptyActiveScene("Boot");
    int built = 0;
    RegisterGameScenes(engine, {.serviceFacades = false, .levelBuilder = [&](Scene& s, int level) {
                                    built = level;
                                    s.CreateObject("Built");
                                }});
    ASSERT_TRUE(engine.scenes().LoadScene("Level 9"));
    engine.RunFrames(1);
    EXPECT_EQ(built, 9);
    EXPECT_NE(engine.scenes().activeScene()->Find("Built"), nullptr);
}

TEST(GameScenesTest, ARealSceneWinsOverItsStandInWhicheverIsRegisteredFirst) {
    for (bool realFirst : {true, false}) {
        SCOPED_TRACE(realFirst ? "real menu first" : "real menu later");
        Engine engine{{.deterministic = true}};
        auto real = [](Scene& s) { s.CreateObject("RealMenu"); };
        if (realFirst) engine.scenes().Register("Menu", real);
        engine.scenes().CreateEmptyActiveScene("Boot");
        RegisterGameScenes(engine, {.serviceFacades = false, .levelBuilder = {}});
        if (!realFirst) engine.scenes().Register("Menu", real);
        ASSERT_TRUE(engine.scenes().LoadScene("Menu"));
        engine.RunFrames(1);
        EXPECT_NE(engine.scenes().activeScene()->Find("RealMenu"), nullptr);
    }
}

// Stand-ins for the outside services, so the first scene can make its facades with nothing started.
struct NoAds final : IAdClient {
    void Initialized() override {}
    void OnApplicationPause(bool) override {}
    // With no ad ever loaded, a request for a rewarded ad has to take the failure path that the
    // last test checks.
    bool IsRewardVideoLoaded() override { return false; }
    void ShowRewardVideo(Result) override {}
    bool IsInterstitialLoaded() override { return false; }
    void ShowInterstitial(Result) override {}
    void ShowBannerAd(Result) override {}
    void HideBannerAd() override {}
};
struct CountingLog final : ILogService {
    // The list is shared because the log itself is moved into its manager; the test keeps its own
    // pointer and can still read the events.
    std::shared_ptr<std::vector<std::string>> events = std::make_shared<std::vector<std::string>>();
    void Init() override {}
    void LogEvent(const std::string& name) override { events->push_back(name); }
    // Only the name is kept, so events with and without parameters land in one list in the order
    // they were sent.
    void LogEvent(const std::string& name, const LogParameters&) override { events->push_back(name); }
    void LogUSerProperties(const std::string&, const std::string&) override {}
};
// Answers each request with zero, false or empty text and never fetches anything.
struct QuietRemote final : IRemoteConfigService {
    void Init(RemoteConfigManager&) override {}
    void OnFetchComplete() override {}
    int32_t GetIntValue(const std::string&) override { return 0; }
    bool GetBoolValue(const std::string&) override { return false; }
    std::string GetStringValue(const std::string&) override { return {}; }
    float GetFloatValue(const std::string&) override { return 0; }
};

// Guards against doubled services: going through the first scene again must find the facades that
// exist and not add more. It also checks that a facade living outside the levels still reaches the
// popups of the level on screen.
TEST(GameScenesTest, TheFirstSceneMakesTheFacadesOnceAndTheyReachEachScenesPopups) {
    Engine engine{{.deterministic = true}};
    // The device is made to look connected, so the missing ad is what makes the request fail,
    // whatever network the test machine has.
    platform::Device::SetNetworkOverride(platform::NetworkReachability::ReachableViaLocalAreaNetwork);
    AdManager::clientFactory = [] { return std::make_unique<NoAds>(); };
    // The remote configuration and analytics facades are made ahead with quiet services;
    // the first scene keeps them. The advertisement facade is its own.
    Scene& boot = engine.scenes().CreateEmptyActiveScene("Boot");
    auto* data = boot.CreateObject("GameDataManager")->AddComponent<GameDataManager>();
    data->saveService = std::make_shared<platform::KeyValueStore>("");
    // The saved progress decides where the first scene leads, so the loop below waits for "Level
    // 2".
    data->startData.level = 2;
    // Objects marked this way move to the persistent scene. Without it, loading the next scene
    // would destroy them along with Boot.
    DontDestroyOnLoad(data->gameObject());
    auto* remote = boot.CreateObject("RemoteConfigManager")->AddComponent<RemoteConfigManager>();
    remote->SetService(std::make_unique<QuietRemote>());
    DontDestroyOnLoad(remote->gameObject());
    auto log = std::make_unique<CountingLog>();
    // The pointer has to be copied before the log is moved away below.
    auto events = log->events;
    auto* analytics = boot.CreateObject("LogEventManager")->AddComponent<LogEventManager>();
    analytics->SetService(std::move(log));
    DontDestroyOnLoad(analytics->gameObject());

    RegisterGameScenes(engine);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "first start" : "first scene loaded again");
        ASSERT_TRUE(engine.scenes().LoadScene(kSplashScene));
        // The first scene takes a number of frames to hand over. The limit of 300 turns a stuck
        // start into a failed check and not an endless loop.
        for (int i = 0; i < 300 && engine.scenes().activeScene()->name() != "Level 2"; ++i) engine.RunFrames(1);
        ASSERT_EQ(engine.scenes().activeScene()->name(), "Level 2");
        Scene& kept = engine.scenes().persistentScene();
        EXPECT_EQ(kept.FindObjectsOfType<AdManager>(true).size(), 1u);
        EXPECT_EQ(kept.FindObjectsOfType<RemoteConfigManager>(true).size(), 1u);
        EXPECT_EQ(kept.FindObjectsOfType<LogEventManager>(true).size(), 1u);
        EXPECT_EQ(kept.FindObjectsOfType<GameDataManager>(true).size(), 1u);
        EXPECT_EQ(kept.FindObjectsOfType<Loading>(true).size(), 1u);
        EXPECT_EQ(kept.FindObjectsOfType<RatingHelper>(true).size(), 1u) << "the rating prompt's review flow";
        // A count of one would also hold if the old facade had been replaced, so these two compare
        // the very objects made above.
        EXPECT_EQ(RemoteConfigManager::Instance(), remote);
        EXPECT_EQ(LogEventManager::Instance(), analytics);
    }

    AdManager* ads = AdManager::Instance();
    ASSERT_NE(ads, nullptr);
    EXPECT_EQ(ads->scene(), &engine.scenes().persistentScene());
    // Drops what was logged during the two starts, so that the list below holds only the events of
    // this one request.
    events->clear();
    // The callback is the reward. It must not run when no ad was shown, so calling it fails the
    // test.
    ads->ShowRewardedAd("in_game_revive", [] { FAIL() << "no ad was watched"; });
    PopupController* popups = PopupController::Instance();
    ASSERT_NE(popups, nullptr);
    EXPECT_EQ(popups->scene(), engine.scenes().activeScene());
    ASSERT_EQ(popups->Top(), popups->toast.Get()) << "the level's own toast tells the player";
    EXPECT_EQ(popups->toast->descriptionTxt->text, AdManager::kNoAdToast);
    // The whole list is compared: the click is logged first, then the failure, and nothing else.
    EXPECT_EQ(*events, (std::vector<std::string>{"ads_reward_click", "ads_reward_fail"}));

    // The factory and the network override are static and outlive this engine, so they are put
    // back for the tests that run after this one in the same process.
    AdManager::clientFactory = nullptr;
    platform::Device::SetNetworkOverride(std::nullopt);
}

}  // namespace
}  // namespace rb::game::test
