/*
 * Checks that objects carrying a ReviewVersionHider go inactive when the installed version equals
 * the version under review held by GameDataManager, and stay active otherwise. The tests pin the
 * installed version through a static override, put a data manager and hiders into an empty scene,
 * run frames so the components start, and then read activeSelf. The override outlives the engine
 * and the scene, so the fixture clears it after each test.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/Device.h"
#include "game/data/GameDataManager.h"
#include "game/data/ReviewVersionHider.h"

namespace rb::game::test {
namespace {

class ReviewVersionHiderTest : public ::testing::Test {
protected:
    // Without this, a version pinned by one test would leak into the next, and the comparison with
    // the device's own version would fail.
    void TearDown() override { ReviewVersionHider::OverrideInstalledVersion(std::nullopt); }

    Engine engine{{.deterministic = true}};
    Scene& scene = engine.scenes().CreateEmptyActiveScene();
};

TEST_F(ReviewVersionHiderTest, HidesEveryHiderOnlyWhileTheInstalledVersionIsUnderReview) {
    struct Case {
        const char* what;
        std::optional<std::string> installed;
        std::optional<std::string> remoteReview;  // unset: the default "0.2.5"
        bool hidden;
    } cases[] = {
        {"installed 0.2.5, no remote value yet", "0.2.5", std::nullopt, true},
        {"installed 0.2.6", "0.2.6", std::nullopt, false},
        {"a longer version that only starts alike", "0.2.50", std::nullopt, false},
        {"remote moved review to the installed one", "0.3.0", "0.3.0", true},
        {"remote moved review away", "0.2.5", "0.3.0", false},
    };
    // All cases share one scene, so each builds its own manager and hiders and removes them at the
    // end.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ReviewVersionHider::OverrideInstalledVersion(c.installed);
        auto* data = scene.CreateObject("GameData")->AddComponent<GameDataManager>();
        // Written before the first frame, because the hiders compare versions once, when they
        // start.
        if (c.remoteReview) data->versionReview = *c.remoteReview;
        std::vector<GameObject*> hiders;
        for (int i = 0; i < 3; ++i) {
            GameObject* go = scene.CreateObject("Hider" + std::to_string(i));
            go->AddComponent<ReviewVersionHider>();
            hiders.push_back(go);
        }
        engine.RunFrames(1);
        for (GameObject* go : hiders) {
            EXPECT_EQ(go->activeSelf(), !c.hidden) << go->name;
            Destroy(go);
        }
        Destroy(data->gameObject());
        // Lets the destroyed objects leave the scene before the next case makes another manager.
        engine.RunFrames(1);
    }
}

TEST_F(ReviewVersionHiderTest, ChecksOnceWhenItStarts) {
    ReviewVersionHider::OverrideInstalledVersion("0.3.0");
    auto* data = scene.CreateObject("GameData")->AddComponent<GameDataManager>();
    GameObject* go = scene.CreateObject("Hider");
    go->AddComponent<ReviewVersionHider>();
    engine.RunFrames(1);
    // On the first frame 0.3.0 was compared with the default 0.2.5, so the object stayed. The
    // versions match from here on, yet five more frames must not hide it.
    data->versionReview = "0.3.0";  // a remote value that arrives later
    engine.RunFrames(5);
    EXPECT_TRUE(go->activeSelf());
}

TEST_F(ReviewVersionHiderTest, WithoutADataManagerNothingIsHidden) {
    // This equals the default review version, so with a manager in the scene the hider would be
    // hidden.
    ReviewVersionHider::OverrideInstalledVersion("0.2.5");
    GameObject* go = scene.CreateObject("Hider");
    go->AddComponent<ReviewVersionHider>();
    engine.RunFrames(1);
    EXPECT_TRUE(go->activeSelf());
}

TEST_F(ReviewVersionHiderTest, TheInstalledVersionIsTheBuildsUnlessOverridden) {
    EXPECT_EQ(ReviewVersionHider::InstalledVersion(), platform::Device::AppVersion());
    EXPECT_FALSE(ReviewVersionHider::InstalledVersion().empty());
    ReviewVersionHider::OverrideInstalledVersion("9.9.9");
    EXPECT_EQ(ReviewVersionHider::InstalledVersion(), "9.9.9");
}

}  // namespace
}  // namespace rb::game::test
