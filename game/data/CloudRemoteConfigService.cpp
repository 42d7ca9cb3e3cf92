/*
 * Asks a configuration back end for fresh values, activates them when the fetch succeeded, and
 * tells the manager given to Init that they are ready. The typed getters then read one key at a
 * time and turn a missing, mistyped or oversized value into a logged zero, false or empty text.
 * Init comes first: it sets the manager pointer that the completion path relies on.
 */
#include "game/data/CloudRemoteConfigService.h"

#include <cmath>
#include <limits>

#include "engine/core/DateTime.h"
#include "engine/core/Log.h"
#include "engine/sdk/RemoteConfigBackend.h"
#include "game/data/RemoteConfigManager.h"

namespace rb::game {
namespace {

std::string TimeText(int64_t utcMs) { return DateTime::FromUnixMs(utcMs).ToIsoString(); }

// Both helpers return nothing, so the getters join them to a fallback with the comma operator: the
// log line is written, then the fallback is returned.
void NotFound(const std::string& key) { Log::Error("not found key " + key); }
void Untrusted(const std::string& key, const std::string& why) {
    Log::Error("remote value '" + key + "' " + why + "; treated as absent");
}

}  // namespace

CloudRemoteConfigService::CloudRemoteConfigService(std::unique_ptr<sdk::RemoteConfigBackend> backend)
    : backend_(std::move(backend)) {}

// Defined here because the header only forward-declares the back end, and unique_ptr needs the
// complete type to delete it.
CloudRemoteConfigService::~CloudRemoteConfigService() = default;

// The manager is kept as a plain pointer and the callbacks capture this object, so both must
// outlive the fetch. The pointer is set before the fetch starts, so even a callback that runs at
// once finds it.
void CloudRemoteConfigService::Init(RemoteConfigManager& manager) {
    _remoteConfigManager = &manager;
    backend_->SetDefaults({});  // the game keeps its defaults in the data manager's fields
    backend_->FetchAsync(kCacheLifetimeHours, [this](sdk::FetchTaskOutcome outcome) { OnFetchTaskEnded(outcome); });
}

void CloudRemoteConfigService::OnFetchTaskEnded(sdk::FetchTaskOutcome outcome) {
    using sdk::FetchTaskOutcome;
    if (outcome == FetchTaskOutcome::Canceled) Log::Info("Fetch canceled.");
    else if (outcome == FetchTaskOutcome::Faulted) Log::Info("Fetch encountered an error.");
    else Log::Info("Fetch completed successfully!");

    // The task outcome above is only logged; what happens next depends on the status the back end
    // reports.
    const sdk::FetchInfo info = backend_->Info();
    switch (info.lastFetchStatus) {
        case sdk::LastFetchStatus::Success:
            // The activation flag is ignored: the manager is told whether or not activation
            // changed anything.
            backend_->ActivateAsync([this](bool) {
                Log::Info("Remote data loaded and ready (last fetch time " + TimeText(backend_->Info().fetchTimeUtcMs) +
                          ").");
                OnFetchComplete();
            });
            break;
        case sdk::LastFetchStatus::Failure:
            if (info.lastFetchFailureReason == sdk::FetchFailureReason::Throttled)
                Log::Info("Fetch throttled until " + TimeText(info.throttledEndTimeUtcMs));
            else if (info.lastFetchFailureReason == sdk::FetchFailureReason::Error)
                Log::Info("Fetch failed for unknown reason");
            break;
        case sdk::LastFetchStatus::Pending:
            Log::Info("Latest Fetch call still pending.");
            break;
        case sdk::LastFetchStatus::NoFetchYet:
            break;
    }
}

void CloudRemoteConfigService::OnFetchComplete() {
    if (_remoteConfigManager) _remoteConfigManager->OnFetchComplete();
}

int32_t CloudRemoteConfigService::GetIntValue(const std::string& key) {
    auto v = backend_->GetValue(key);
    if (!v) return NotFound(key), 0;
    int64_t n = 0;
    // A whole number may also arrive as a double. The 9.2e18 bound stays under 2^63, about
    // 9.22e18, so the cast is defined; infinity fails that bound and NaN fails the equality test.
    if (auto* i = std::get_if<int64_t>(&*v)) {
        n = *i;
    } else if (auto* d = std::get_if<double>(&*v); d && std::trunc(*d) == *d && std::abs(*d) < 9.2e18) {
        n = static_cast<int64_t>(*d);  // 3.0 is a whole number; 3.5 is not
    } else {
        return Untrusted(key, "is not a whole number"), 0;
    }
    // The range is checked while the number still has 64 bits: 3000000000 gets this far but is
    // refused rather than wrapped to a negative.
    if (n < std::numeric_limits<int32_t>::min() || n > std::numeric_limits<int32_t>::max())
        return Untrusted(key, "= " + std::to_string(n) + " does not fit 32 bits"), 0;
    return static_cast<int32_t>(n);
}

bool CloudRemoteConfigService::GetBoolValue(const std::string& key) {
    auto v = backend_->GetValue(key);
    if (!v) return NotFound(key), false;
    if (auto* b = std::get_if<bool>(&*v)) return *b;
    return Untrusted(key, "is not true or false"), false;
}

std::string CloudRemoteConfigService::GetStringValue(const std::string& key) {
    auto v = backend_->GetValue(key);
    if (!v) return NotFound(key), std::string();
    if (auto* s = std::get_if<std::string>(&*v)) return *s;
    return Untrusted(key, "is not text"), std::string();
}

float CloudRemoteConfigService::GetFloatValue(const std::string& key) {
    auto v = backend_->GetValue(key);
    if (!v) return NotFound(key), 0.0f;
    double d = 0;
    if (auto* i = std::get_if<int64_t>(&*v)) d = static_cast<double>(*i);
    else if (auto* f = std::get_if<double>(&*v)) d = *f;
    else return Untrusted(key, "is not a number"), 0.0f;
    // Tested as a double, because converting one beyond the float range is undefined: 1e39 is
    // refused, the float limit being about 3.4e38.
    if (!std::isfinite(d) || std::abs(d) > std::numeric_limits<float>::max())
        return Untrusted(key, "is beyond single precision"), 0.0f;
    return static_cast<float>(d);
}

}  // namespace rb::game
