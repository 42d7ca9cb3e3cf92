#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "game/data/SceneLoader.h"

namespace rb::game::test {
namespace {

class SceneLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The order matters: positions count from 0, so SquidGame gets 2, which the last test
        // relies on.
        for (const char* name : {"Splash", "Menu", "SquidGame"})
            engine.scenes().Register(name, [](Scene& s) { s.CreateObject("Marker"); });
        // Level scenes come from the fallback, so they have no build position.
        engine.scenes().SetFallback([](const std::string& name) -> SceneBuilder {
            // An empty builder tells the scene manager that the name is unknown.
            if (!name.starts_with("Level ")) return {};
            return [](Scene& s) { s.CreateObject("Marker"); };
        });
        engine.scenes().CreateEmptyActiveScene("Boot");
    }
    // Asked for afresh each time, because a load replaces the active scene and a kept pointer
    // would go stale.
    Scene* Active() { return engine.scenes().activeScene(); }

    Engine engine{{.deterministic = true}};
};

TEST_F(SceneLoaderTest, LoadMenuRestoresTheTimeScaleLoadLevelLeavesIt) {
    struct Case {
        const char* what;
        void (*load)();
        const char* scene;
        float timeScaleAfter;
    } cases[] = {
        {"menu", [] { SceneLoader::LoadMenu(); }, "Menu", 1.0f},
        {"level", [] { SceneLoader::LoadLevel(3); }, "Level 3", 0.25f},
        {"level 12", [] { SceneLoader::LoadLevel(12); }, "Level 12", 0.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Any value other than 1 would do: it shows that the menu load resets the scale and that a
        // level load does not touch it.
        Time::SetTimeScale(0.25f);
        c.load();
        // Read before the frame runs, so the reset has to happen in the call itself and not in the
        // scene switch.
        EXPECT_EQ(Time::timeScale(), c.timeScaleAfter);
        EXPECT_NE(Active()->name(), c.scene) << "the switch waits for the end of the frame";
        engine.RunFrames(1);
        EXPECT_EQ(Active()->name(), c.scene);
    }
    // The time scale is static, so it is put back for the tests that follow.
    Time::SetTimeScale(1.0f);
}

TEST_F(SceneLoaderTest, ReloadBuildsTheActiveSceneAfreshWithOrWithoutABuildPosition) {
    // Level 4 is the case without a build position, so a reload that relied on the position alone
    // would fail there.
    for (const char* name : {"Menu", "Level 4", "SquidGame"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(engine.scenes().LoadScene(name));
        engine.RunFrames(1);
        // A weak reference turns false once its object is destroyed, which tells a rebuilt scene
        // from one that was left in place under the same name.
        WeakRef<GameObject> before(Active()->Find("Marker"));
        ASSERT_TRUE(before);
        SceneLoader::ReloadScene();
        engine.RunFrames(1);
        EXPECT_EQ(Active()->name(), name);
        EXPECT_FALSE(before) << "the old scene's objects are gone";
        EXPECT_NE(Active()->Find("Marker"), nullptr);
    }
}

TEST_F(SceneLoaderTest, ReloadUsesTheBuildPositionOfRegisteredScenes) {
    ASSERT_TRUE(engine.scenes().LoadScene("SquidGame"));
    engine.RunFrames(1);
    int position = Active()->buildIndex();
    EXPECT_EQ(position, 2);
    SceneLoader::ReloadScene();
    engine.RunFrames(1);
    EXPECT_EQ(Active()->buildIndex(), position);
}

}  // namespace
}  // namespace rb::game::test
