#pragma once
// The remote-configuration service the game talks to: fetches a JSON document of key-value
// pairs on a worker thread from a configured source (a file; by default the one shipped in
// content/config/remote_config.json, or the path in ROLLBOUND_REMOTE_CONFIG), keeps the fetched
// values and the fetch time in the save service so that a fetch within the cache lifetime is
// served from the cache, throttles too many real fetches, and reports every outcome on the
// main thread through the engine's MainThreadQueue. Values are only trusted as JSON scalars.
// Call from the main thread only; the worker never touches this object.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>

namespace rb {
class MainThreadQueue;
}
namespace rb::platform {
class KeyValueStore;
}

namespace rb::sdk {

using ConfigValue = std::variant<bool, int64_t, double, std::string>;

enum class FetchTaskOutcome { Completed, Faulted, Canceled };
enum class LastFetchStatus { NoFetchYet, Success, Failure, Pending };
enum class FetchFailureReason { None, Throttled, Error, Unknown };

struct FetchInfo {
    LastFetchStatus lastFetchStatus = LastFetchStatus::NoFetchYet;
    FetchFailureReason lastFetchFailureReason = FetchFailureReason::None;
    int64_t fetchTimeUtcMs = 0;          // of the values last fetched (or served from the cache)
    int64_t throttledEndTimeUtcMs = 0;   // when a throttled fetch may be tried again
};

struct RemoteConfigSettings {
    std::string source;                   // a file path; empty: DefaultSource()
    std::shared_ptr<platform::KeyValueStore> cache;  // none: the cache lives in memory
    int maxFetchesPerHour = 5;            // real fetches beyond this within an hour are throttled
    std::function<int64_t()> nowUtcMs;    // none: the engine clock
};

class RemoteConfigBackend {
public:
    static constexpr const char* kCacheKey = "remote_config_cache";

    RemoteConfigBackend(MainThreadQueue& mainThread, RemoteConfigSettings settings = {});
    ~RemoteConfigBackend();  // cancels a fetch in flight and waits for its worker
    RemoteConfigBackend(const RemoteConfigBackend&) = delete;
    RemoteConfigBackend& operator=(const RemoteConfigBackend&) = delete;

    // ROLLBOUND_REMOTE_CONFIG when set, else the shipped content/config/remote_config.json.
    static std::string DefaultSource();

    // Values served for keys that no activated fetch has.
    void SetDefaults(std::map<std::string, ConfigValue> defaults);
    // Fetches unless the values fetched less than cacheLifetimeHours ago can be served. `done`
    // runs on the main thread, never inside this call.
    void FetchAsync(double cacheLifetimeHours, std::function<void(FetchTaskOutcome)> done);
    // Makes the last fetched values the active ones; `done` runs on the main thread.
    void ActivateAsync(std::function<void(bool changed)> done);
    // A fetch in flight ends as Canceled.
    void Cancel();

    FetchInfo Info() const;
    // The active value, else the default; none when neither has the key.
    std::optional<ConfigValue> GetValue(const std::string& key) const;

private:
    struct Shared;
    std::shared_ptr<Shared> shared_;
};

}  // namespace rb::sdk
