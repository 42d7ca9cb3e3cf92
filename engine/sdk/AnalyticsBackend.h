#pragma once
// The analytics and messaging service the game reports to: each event, with its typed
// parameters in order, and each user property is appended as one JSON line to a file in the
// data folder (analytics.jsonl). The dependency check runs on a worker thread and reports on
// the main thread through the engine's MainThreadQueue, as do the messaging notifications.
// Call from the main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace rb {
class MainThreadQueue;
}

namespace rb::sdk {

using AnalyticsValue = std::variant<int64_t, double, std::string>;
using AnalyticsParameters = std::vector<std::pair<std::string, AnalyticsValue>>;

enum class DependencyStatus { Available, UnavailableOther };

class AnalyticsBackend {
public:
    static constexpr const char* kFileName = "analytics.jsonl";

    // An empty path keeps nothing (the events still reach the debug log at debug level).
    AnalyticsBackend(MainThreadQueue& mainThread, std::string filePath, std::function<int64_t()> nowUtcMs = {});
    ~AnalyticsBackend();
    AnalyticsBackend(const AnalyticsBackend&) = delete;
    AnalyticsBackend& operator=(const AnalyticsBackend&) = delete;

    const std::string& filePath() const;

    // Checks (off the main thread) that the events can be kept; `done` runs on the main thread.
    void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done);
    void SetAnalyticsCollectionEnabled(bool enabled);
    bool collectionEnabled() const;

    void LogEvent(const std::string& name, const AnalyticsParameters& parameters = {});
    void SetUserProperty(const std::string& name, const std::string& value);

    // Messaging. A new subscriber to tokens is told this install's token (on the main thread).
    void SubscribeTokenReceived(std::function<void(const std::string& token)> handler);
    void SubscribeMessageReceived(std::function<void(const std::string& from)> handler);
    // An incoming message; the handlers run on the main thread. Any thread may call this.
    void DeliverMessage(const std::string& from);

private:
    struct Shared;
    std::shared_ptr<Shared> shared_;
};

}  // namespace rb::sdk
