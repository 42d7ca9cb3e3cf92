/*
 * Checks that a desktop review request and launch are answered only when the main-thread queue is
 * drained, not from inside the call itself. Each pass makes a request, confirms that nothing has
 * fired yet, drains the queue and then looks at the outcome.
 */
#include "engine/sdk/ReviewFlow.h"

#include <gtest/gtest.h>

#include "engine/core/MainThreadQueue.h"

namespace rb::sdk {
namespace {

TEST(DesktopReviewService, AnswersOnlyWhenTheMainThreadDrains) {
    for (bool fails : {false, true}) {
        DesktopReviewService::SetFailure(fails ? "store unavailable" : "");
        MainThreadQueue queue;
        DesktopReviewService service(queue);
        // The counters are static and carry over between service instances, so the test compares
        // against a starting value rather than zero.
        int requestsBefore = DesktopReviewService::requestCount();
        bool answered = false;
        std::optional<ReviewInfo> info;
        std::string error;
        service.RequestReviewFlow([&](std::optional<ReviewInfo> i, std::string e) {
            answered = true;
            info = std::move(i);
            error = std::move(e);
        });
        EXPECT_FALSE(answered);
        queue.Drain();
        ASSERT_TRUE(answered);
        EXPECT_EQ(DesktopReviewService::requestCount(), requestsBefore + 1);
        EXPECT_EQ(info.has_value(), !fails);
        EXPECT_EQ(error, fails ? "store unavailable" : "");
        if (info) {
            bool launched = false;
            int launchesBefore = DesktopReviewService::launchCount();
            service.LaunchReviewFlow(*info, [&] { launched = true; });
            EXPECT_FALSE(launched);
            queue.Drain();
            EXPECT_TRUE(launched);
            EXPECT_EQ(DesktopReviewService::launchCount(), launchesBefore + 1);
        }
    }
    // The failure setting is static too and outlives this service, so it is reset for later tests.
    DesktopReviewService::SetFailure("");
}

}  // namespace
}  // namespace rb::sdk
