/*
 * Checks that ReviewVersionText replaces a label's text with its info string when the installed
 * version is the one under review, and leaves the label alone otherwise. Each run pins the version
 * through ReviewVersionHider's static override, builds an engine with a data manager, and gives
 * the component one frame to act.
 */
#include <gtest/gtest.h>

#include <optional>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "game/data/GameDataManager.h"
#include "game/data/ReviewVersionHider.h"
#include "game/data/ReviewVersionText.h"

namespace rb::game::test {
namespace {

TEST(ReviewVersionTextTest, ShowsTheReviewTextOnlyForTheVersionUnderReview) {
    struct Case {
        const char* installed;
        const char* expected;
    } cases[] = {{"0.2.5", "Coming soon"}, {"0.1.0", "Play now"}};
    // The manager keeps its default review version, 0.2.5, so the first case matches and the
    // second keeps the label's own text.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.installed);
        ReviewVersionHider::OverrideInstalledVersion(std::string(c.installed));
        // A new engine per case means no manager or label carries over.
        Engine engine{{.deterministic = true}};
        Scene& scene = engine.scenes().CreateEmptyActiveScene();
        scene.CreateObject("GameData")->AddComponent<GameDataManager>();
        Text* label = ui::CreateText(scene.CreateObject("Root"), "Label", {}, {200, 50}, "Play now");
        auto* review = label->gameObject()->AddComponent<ReviewVersionText>();
        review->text = label;
        review->info = "Coming soon";
        engine.RunFrames(1);
        EXPECT_EQ(label->text, c.expected);
    }
    // There is no fixture here, so each test clears the static override itself before it ends.
    ReviewVersionHider::OverrideInstalledVersion(std::nullopt);
}

TEST(ReviewVersionTextTest, WithNoLabelItDoesNothing) {
    // The version matches on purpose: the component then has a reason to write its text, but no
    // label to write it to.
    ReviewVersionHider::OverrideInstalledVersion(std::string("0.2.5"));
    Engine engine{{.deterministic = true}};
    Scene& scene = engine.scenes().CreateEmptyActiveScene();
    scene.CreateObject("GameData")->AddComponent<GameDataManager>();
    auto* review = scene.CreateObject("Review")->AddComponent<ReviewVersionText>();
    review->info = "Coming soon";
    engine.RunFrames(1);
    EXPECT_TRUE(review->isActiveAndEnabled());
    ReviewVersionHider::OverrideInstalledVersion(std::nullopt);
}

}  // namespace
}  // namespace rb::game::test
