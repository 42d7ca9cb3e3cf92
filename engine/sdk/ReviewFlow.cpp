/*
 * Simulates a store review on the desktop: both calls are counted and logged, and their callbacks
 * are posted to the queue rather than run inside the call.
 */
#include "engine/sdk/ReviewFlow.h"

#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"

namespace rb::sdk {
namespace {
struct ReviewRecord {
    std::string failure;
    int requests = 0;
    int launches = 0;
};
// One record for the whole process, so the static setters and counters work without a service
// instance.
ReviewRecord& Record() {
    static ReviewRecord record;
    return record;
}
}  // namespace

void DesktopReviewService::SetFailure(std::string error) { Record().failure = std::move(error); }
int DesktopReviewService::requestCount() { return Record().requests; }
int DesktopReviewService::launchCount() { return Record().launches; }

void DesktopReviewService::RequestReviewFlow(std::function<void(std::optional<ReviewInfo>, std::string)> done) {
    ReviewRecord& r = Record();
    r.requests++;
    // Copied now, so a later SetFailure does not change a request already queued.
    std::string error = r.failure;
    Log::Info(error.empty() ? "Review: review flow requested" : "Review: review flow request failed (" + error + ")");
    // Failed requests are numbered too: one failure followed by a success gives "review-2".
    queue_.Post([done = std::move(done), error, n = r.requests] {
        if (!done) return;
        if (error.empty()) done(ReviewInfo{"review-" + std::to_string(n)}, "");
        else done(std::nullopt, error);
    });
}

void DesktopReviewService::LaunchReviewFlow(const ReviewInfo& info, std::function<void()> done) {
    Record().launches++;
    Log::Info("Review: review flow launched (" + info.token + ")");
    queue_.Post([done = std::move(done)] {
        if (done) done();
    });
}

}  // namespace rb::sdk
