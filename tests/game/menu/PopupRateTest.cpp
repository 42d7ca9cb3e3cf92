/*
 * Opens the rating popup, presses one of its buttons and checks whether a review was requested and
 * the popup closed. SetUp replaces the review service with a counting one, which takes effect
 * through the RatingHelper that most tests add to the scene before opening. Each press is followed
 * by 40 frames so that the closing can finish before the checks.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "game/menu/MenuPopupsLayout.h"
#include "game/menu/PopupRate.h"
#include "game/services/PopupController.h"
#include "game/services/RatingHelper.h"
#include "tests/game/menu/MenuFixture.h"

namespace rb::game::test {
namespace {

// Counts requests in an int owned by the fixture, which stays readable whoever holds the service.
// The callback is dropped, so the flow stops at the request and no review is launched.
struct CountingReview final : sdk::IReviewService {
    int* requests;
    explicit CountingReview(int* r) : requests(r) {}
    void RequestReviewFlow(std::function<void(std::optional<sdk::ReviewInfo>, std::string)>) override { ++*requests; }
    void LaunchReviewFlow(const sdk::ReviewInfo&, std::function<void()>) override {}
};

class PopupRateTest : public MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        RatingHelper::serviceFactory = [this](Engine&) { return std::make_unique<CountingReview>(&requests); };
        popup = BuildPopupRate(layer.root);
    }
    void TearDown() override {
        // The factory is static and captures this fixture, so it must be cleared before the
        // fixture goes away.
        RatingHelper::serviceFactory = nullptr;
        MenuFixture::TearDown();
    }
    void Open() {
        popup->gameObject()->SetActive(true);
        popup->Show(*layer.controller);
        // Gives the opening animation time to end; the first test then expects the container at
        // full scale.
        engine.RunFrames(40);
    }

    PopupRate* popup = nullptr;
    int requests = 0;
};

TEST_F(PopupRateTest, RateAsksForAReviewAndCloses) {
    engine.scenes().activeScene()->CreateObject("Rating")->AddComponent<RatingHelper>();
    Open();
    EXPECT_FLOAT_EQ(popup->container->transform().LocalScale().x, 1.0f);
    popup->rateButton->Press();
    engine.RunFrames(40);
    EXPECT_EQ(requests, 1);
    EXPECT_FALSE(popup->IsShowing());
    EXPECT_EQ(layer.controller->StackCount(), 0);
}

TEST_F(PopupRateTest, CloseAsksForNothing) {
    engine.scenes().activeScene()->CreateObject("Rating")->AddComponent<RatingHelper>();
    Open();
    popup->closeButton->Press();
    engine.RunFrames(40);
    EXPECT_EQ(requests, 0);
    EXPECT_FALSE(popup->IsShowing());
}

TEST_F(PopupRateTest, RateWithoutARatingServiceStillCloses) {
    Open();
    popup->rateButton->Press();
    engine.RunFrames(40);
    EXPECT_FALSE(popup->IsShowing());
}

// The popup object is used twice. If each opening added its own hook, the single press at the end
// would run the rate action twice.
TEST_F(PopupRateTest, ReopeningHooksTheButtonsOnlyOnce) {
    engine.scenes().activeScene()->CreateObject("Rating")->AddComponent<RatingHelper>();
    Open();
    popup->closeButton->Press();
    engine.RunFrames(40);
    Open();
    popup->rateButton->Press();
    engine.RunFrames(40);
    EXPECT_EQ(requests, 1);
}

}  // namespace
}  // namespace rb::game::test
