/*
 * Tests the rating flow from Rate through the review request to the launch, and the clearing of
 * the stored review info at the end. Two tests put a scripted service behind RatingHelper's static
 * factory and fire its callbacks by hand, so they can look at the state between steps. The last
 * test sets no factory and runs against the desktop service. The factory, the review info and the
 * desktop failure setting are static, so they outlive a single test unless reset.
 */
#include "game/services/RatingHelper.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace rb::game {
namespace {

// A review service that answers when the test says so.
struct ScriptedReview final : sdk::IReviewService {
    // Shared between test and service: the helper receives the service as a unique_ptr, so the
    // test keeps its own hold on the counters and pending callbacks through this object.
    struct Script {
        std::string error;  // empty: the request succeeds
        std::function<void(std::optional<sdk::ReviewInfo>, std::string)> pendingRequest;
        std::function<void()> pendingLaunch;
        int requests = 0, launches = 0;
    };
    std::shared_ptr<Script> script;
    explicit ScriptedReview(std::shared_ptr<Script> s) : script(std::move(s)) {}
    void RequestReviewFlow(std::function<void(std::optional<sdk::ReviewInfo>, std::string)> done) override {
        script->requests++;
        script->pendingRequest = std::move(done);
    }
    void LaunchReviewFlow(const sdk::ReviewInfo&, std::function<void()> done) override {
        script->launches++;
        script->pendingLaunch = std::move(done);
    }
};

struct RatingScene {
    Engine engine{{.deterministic = true}};
    std::shared_ptr<ScriptedReview::Script> script = std::make_shared<ScriptedReview::Script>();
    RatingHelper* rating = nullptr;
    RatingScene() {
        // Set before the helper is added, so that the helper gets the scripted service. The lambda
        // holds its own copy of the shared pointer.
        RatingHelper::serviceFactory = [s = script](Engine&) { return std::make_unique<ScriptedReview>(s); };
        engine.scenes().CreateEmptyActiveScene();
        rating = engine.scenes().activeScene()->CreateObject("Rating")->AddComponent<RatingHelper>();
    }
    // Without this reset the static factory would carry over, and the desktop test would get a
    // scripted service that answers nobody.
    ~RatingScene() { RatingHelper::serviceFactory = nullptr; }
};

TEST(RatingHelper, SuccessfulRequestLaunchesTheFlowAndForgetsItsInfoAfter) {
    RatingScene s;
    s.rating->Rate();
    s.engine.RunFrames(3);
    EXPECT_EQ(s.script->launches, 0) << "the flow waits for the request";
    // The test plays the service's part here. The launch is checked one frame later, not straight
    // after the callback.
    s.script->pendingRequest(sdk::ReviewInfo{"t"}, "");
    s.engine.RunFrames(1);
    EXPECT_EQ(s.script->launches, 1);
    ASSERT_TRUE(RatingHelper::reviewInfo());
    EXPECT_EQ(RatingHelper::reviewInfo()->token, "t");
    s.engine.RunFrames(3);
    EXPECT_TRUE(RatingHelper::reviewInfo()) << "kept while the flow is under way";
    s.script->pendingLaunch();
    s.engine.RunFrames(1);
    EXPECT_FALSE(RatingHelper::reviewInfo());
}

TEST(RatingHelper, FailedRequestEndsQuietly) {
    RatingScene s;
    // Capture starts after the scene is built, so the empty-log check covers just the failed
    // request.
    ScopedLogCapture log;
    s.rating->Rate();
    s.script->pendingRequest(std::nullopt, "store unavailable");
    s.engine.RunFrames(2);
    EXPECT_EQ(s.script->launches, 0);
    EXPECT_FALSE(RatingHelper::reviewInfo());
    EXPECT_TRUE(log.Lines().empty());
}

TEST(RatingHelper, DesktopServiceRunsBothPaths) {
    for (bool fails : {false, true}) {
        sdk::DesktopReviewService::SetFailure(fails ? "offline" : "");
        Engine engine({.deterministic = true});
        engine.scenes().CreateEmptyActiveScene();
        auto* rating = engine.scenes().activeScene()->CreateObject("Rating")->AddComponent<RatingHelper>();
        // The launch count is a running total for the process, so the test compares the
        // difference: one more on success, none on failure.
        int launches = sdk::DesktopReviewService::launchCount();
        rating->Rate();
        engine.RunFrames(4);
        EXPECT_EQ(sdk::DesktopReviewService::launchCount(), launches + (fails ? 0 : 1));
        EXPECT_FALSE(RatingHelper::reviewInfo());
    }
    sdk::DesktopReviewService::SetFailure("");
}

}  // namespace
}  // namespace rb::game
