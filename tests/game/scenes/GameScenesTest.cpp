#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Text.h"
#include "game/scenes/GameScenes.h"
#include "game/services/PopupController.h"
#include "game/services/Toast.h"

namespace rb::game::test {
namespace {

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
    engine.RunFrames(1);
    Scene* level = engine.scenes().activeScene();
    ASSERT_EQ(level->name(), "Level 5");
    Text* label = level->FindObjectOfType<Text>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text, "Level 5");
    PopupController* popups = PopupController::Instance();
    ASSERT_NE(popups, nullptr);
    EXPECT_EQ(popups->scene(), level);
    ASSERT_TRUE(popups->toast);
    popups->ShowToast("Not enough Coin");
    EXPECT_EQ(popups->Top(), popups->toast.Get());
}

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

TEST(GameScenesTest, ScenesAlreadyRegisteredAreLeftAlone) {
    Engine engine{{.deterministic = true}};
    engine.scenes().Register("Menu", [](Scene& s) { s.CreateObject("RealMenu"); });
    engine.scenes().CreateEmptyActiveScene("Boot");
    RegisterGameScenes(engine, {.serviceFacades = false, .levelBuilder = {}});
    ASSERT_TRUE(engine.scenes().LoadScene("Menu"));
    engine.RunFrames(1);
    EXPECT_NE(engine.scenes().activeScene()->Find("RealMenu"), nullptr);
}

}  // namespace
}  // namespace rb::game::test
