#pragma once
// The store's in-app review, behind an interface: ask for a review flow, then launch it with
// what the request returned. The desktop service records each request in the log and can be
// told to fail, so both paths of the game can run here. Results are posted to the main thread.
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace rb {
class MainThreadQueue;
}

namespace rb::sdk {

struct ReviewInfo {
    std::string token;
};

class IReviewService {
public:
    virtual ~IReviewService() = default;
    // done(info, error): info on success, otherwise an error text.
    virtual void RequestReviewFlow(std::function<void(std::optional<ReviewInfo>, std::string)> done) = 0;
    virtual void LaunchReviewFlow(const ReviewInfo& info, std::function<void()> done) = 0;
};

class DesktopReviewService final : public IReviewService {
public:
    explicit DesktopReviewService(MainThreadQueue& queue) : queue_(queue) {}

    // The next requests fail with this error (empty: they succeed).
    static void SetFailure(std::string error);
    static int requestCount();
    static int launchCount();

    void RequestReviewFlow(std::function<void(std::optional<ReviewInfo>, std::string)> done) override;
    void LaunchReviewFlow(const ReviewInfo& info, std::function<void()> done) override;

private:
    MainThreadQueue& queue_;
};

}  // namespace rb::sdk
