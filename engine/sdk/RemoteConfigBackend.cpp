/*
 * Fetches key-value settings from a JSON file and serves them in two stages. FetchAsync answers
 * from the last fetched values, refuses, or starts a worker thread that reads the file; the worker
 * hands its result to the main-thread queue, where the state is updated and the cache saved.
 * Fetched values stay out of GetValue until ActivateAsync copies them to the active set; defaults
 * fill the gaps. State lives in one Shared block owned by the backend, and queued tasks hold weak
 * references to it, so they do nothing once the backend is gone.
 */
#include "engine/sdk/RemoteConfigBackend.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>
#include <vector>

#include "engine/core/AssetFiles.h"
#include "engine/core/DateTime.h"
#include "engine/core/FileText.h"
#include "engine/core/JsonDepth.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/platform/KeyValueStore.h"


namespace rb::sdk {
namespace {

using Json = nlohmann::json;
using Values = std::map<std::string, ConfigValue>;
// Converts the cache lifetime to milliseconds and is also the width of the throttle window.
constexpr int64_t kHourMs = 3'600'000;
// 876,000 hours, or about 3.15e12 ms, which fits easily in an int64_t.
constexpr double kMaxCacheHours = 24.0 * 365 * 100;
constexpr size_t kMaxSourceBytes = 1 << 20;  // a configuration is a few hundred bytes

// With ok set, error may still hold warnings about skipped keys.
struct FetchResult {
    bool ok = false;
    std::string error;
    Values values;
};

// Integers are tested before is_number(), which is true for them too. An unsigned number above
// INT64_MAX falls through and becomes a double instead of wrapping negative. Null, arrays and
// objects give nullopt.
std::optional<ConfigValue> ToValue(const Json& v) {
    if (v.is_boolean()) return ConfigValue(v.get<bool>());
    if (v.is_number_integer() && !(v.is_number_unsigned() && v.get<uint64_t>() > uint64_t(INT64_MAX)))
        return ConfigValue(v.get<int64_t>());
    if (v.is_number()) return ConfigValue(v.get<double>());
    if (v.is_string()) return ConfigValue(v.get<std::string>());
    return std::nullopt;
}

Json FromValue(const ConfigValue& v) {
    return std::visit([](const auto& x) { return Json(x); }, v);
}

// Runs on the worker: reads and parses the source, nothing else.
FetchResult ReadSource(const std::string& path) {
    FetchResult r;
    std::string text, why;
    // A pipe or a device as the source must neither hang the worker (and the exit that waits
    // for it) nor fill the memory: only a regular file, counted as it is read.
    if (!ReadFileText(path, text, why, kMaxSourceBytes)) {
        // rfind with position 0 matches at the start only, so this depends on how ReadFileText
        // words its size error.
        r.error = why.rfind("larger", 0) == 0 ? path + " is larger than 1 MiB" : "cannot read " + path + " (" + why + ")";
        return r;
    }
    if (!JsonDepthWithin(text)) {
        r.error = path + " nests deeper than " + std::to_string(kMaxJsonDepth) + " levels";
        return r;
    }
    // Exceptions are off: bad syntax gives a discarded value. An exception leaving the worker's
    // function would end the process.
    Json doc = Json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        r.error = path + " is not a JSON object";
        return r;
    }
    // Both {"values": {"a": 1}} and plain {"a": 1} yield the key a. In the first form, keys beside
    // "values" are ignored.
    const Json& values = doc.contains("values") && doc["values"].is_object() ? doc["values"] : doc;
    for (const auto& [key, v] : values.items()) {
        if (auto value = ToValue(v)) r.values.emplace(key, std::move(*value));
        else r.error += (r.error.empty() ? "" : "; ") + ("the value of '" + key + "' is not a plain value; ignored");
    }
    r.ok = true;
    return r;
}

}  // namespace

// Touched on the main thread only. The worker gets copies of what it needs and passes the weak
// reference on without locking it.
struct RemoteConfigBackend::Shared {
    MainThreadQueue* mainThread = nullptr;
    RemoteConfigSettings settings;
    std::string source;
    // Values move from fetched to active on activation; defaults are never merged into either.
    Values defaults, fetched, active;
    FetchInfo info;
    std::vector<int64_t> recentFetchesMs;  // real fetches, for the throttle
    bool hasFetched = false;
    // Cleared when a real fetch starts and read when its result arrives on the main thread.
    bool canceled = false;
    std::thread worker;

    int64_t Now() const { return settings.nowUtcMs ? settings.nowUtcMs() : DateTime::UtcNow().ToUnixMs(); }

    // Restores the fetched values, their time and the throttle history, but not the active set:
    // after a restart ActivateAsync must run before GetValue serves cached values.
    void LoadCache() {
        if (!settings.cache) return;
        auto loaded = settings.cache->Load(kCacheKey, [](std::string_view text) -> std::string {
            Json j = Json::parse(text, nullptr, false);
            // is_object() must come first, since indexing an array or a scalar by key throws. A
            // missing key is inserted as null and so fails its type test.
            if (!j.is_object() || !j["fetchTimeUtcMs"].is_number_integer() || !j["values"].is_object() ||
                !j["fetches"].is_array())
                return "not a remote configuration cache";
            return {};
        });
        if (!loaded.document) return;
        Json j = Json::parse(*loaded.document);
        for (const auto& [key, v] : j["values"].items())
            if (auto value = ToValue(v)) fetched.emplace(key, std::move(*value));
        info.fetchTimeUtcMs = j["fetchTimeUtcMs"].get<int64_t>();
        for (const auto& t : j["fetches"])
            if (t.is_number_integer()) recentFetchesMs.push_back(t.get<int64_t>());
        hasFetched = info.fetchTimeUtcMs > 0;  // a cache written after failed fetches only holds their times
    }

    // Runs after failed and cancelled fetches too, so that their times still count towards the
    // throttle after a restart.
    void SaveCache() {
        if (!settings.cache) return;
        Json values = Json::object();
        for (const auto& [key, v] : fetched) values[key] = FromValue(v);
        Json j{{"fetchTimeUtcMs", info.fetchTimeUtcMs}, {"values", values}, {"fetches", recentFetchesMs}};
        settings.cache->Save(kCacheKey, j.dump());
    }

    // Joining a thread that was never started, or was already joined, would throw.
    void JoinWorker() {
        if (worker.joinable()) worker.join();
    }
};

// The queue is kept as a plain pointer and must outlive the backend. Settings are stored before
// LoadCache, which reads the cache from them.
RemoteConfigBackend::RemoteConfigBackend(MainThreadQueue& mainThread, RemoteConfigSettings settings)
    : shared_(std::make_shared<Shared>()) {
    shared_->mainThread = &mainThread;
    shared_->settings = std::move(settings);
    shared_->source = shared_->settings.source.empty() ? DefaultSource() : shared_->settings.source;
    shared_->LoadCache();
}

// The join is required: destroying a joinable std::thread ends the process. It also means that the
// worker no longer uses the queue afterwards. The callback of a fetch still in flight is not run.
RemoteConfigBackend::~RemoteConfigBackend() {
    shared_->canceled = true;
    shared_->JoinWorker();
}

std::string RemoteConfigBackend::DefaultSource() {
    // A variable that is set but empty counts as unset.
    if (const char* env = std::getenv("ROLLBOUND_REMOTE_CONFIG"); env && *env) return env;
    return AssetFiles::ContentPath("config/remote_config.json");
}

void RemoteConfigBackend::SetDefaults(std::map<std::string, ConfigValue> defaults) {
    shared_->defaults = std::move(defaults);
}

// The checks run in order: a fetch already pending, values still fresh, the hourly limit, and then
// a real fetch.
void RemoteConfigBackend::FetchAsync(double cacheLifetimeHours, std::function<void(FetchTaskOutcome)> done) {
    Shared& s = *shared_;
    std::weak_ptr<Shared> weak = shared_;
    // The reference to s is used during this call only; the posted task carries the weak pointer
    // instead.
    auto report = [&s, weak](std::function<void(FetchTaskOutcome)> cb, FetchTaskOutcome outcome) {
        s.mainThread->Post([weak, cb = std::move(cb), outcome] {
            if (weak.lock() && cb) cb(outcome);
        });
    };
    // The status stays Pending, because it belongs to the fetch that is still running.
    if (s.info.lastFetchStatus == LastFetchStatus::Pending) {
        report(std::move(done), FetchTaskOutcome::Faulted);  // one fetch at a time
        return;
    }
    const int64_t now = s.Now();
    // Hours beyond a century, or not a number, read as a century: the product must fit.
    const double hours = cacheLifetimeHours >= 0 && cacheLifetimeHours < kMaxCacheHours ? cacheLifetimeHours
                         : cacheLifetimeHours >= kMaxCacheHours                       ? kMaxCacheHours
                                                                                      : 0.0;
    // 12 hours give 43,200,000 ms. With a lifetime of 0 the test below cannot hold, so the stored
    // values are not served.
    const int64_t lifetimeMs = static_cast<int64_t>(hours * kHourMs);
    // Compared without subtracting a stored time, which may be anything at all.
    if (s.hasFetched && now >= s.info.fetchTimeUtcMs && s.info.fetchTimeUtcMs > now - lifetimeMs) {
        // The fetch time is left alone, so serving stored values does not extend their lifetime.
        s.info.lastFetchStatus = LastFetchStatus::Success;
        s.info.lastFetchFailureReason = FetchFailureReason::None;
        report(std::move(done), FetchTaskOutcome::Completed);
        return;
    }
    // Times in the future are dropped as well; after the clock is set back they could otherwise
    // block fetches for far longer than an hour.
    std::erase_if(s.recentFetchesMs, [&](int64_t t) { return t > now || t <= now - kHourMs; });
    // A limit of 0 or less still allows one fetch an hour, which also guarantees that the list is
    // not empty for min_element below.
    if (static_cast<int>(s.recentFetchesMs.size()) >= std::max(1, s.settings.maxFetchesPerHour)) {
        s.info.lastFetchStatus = LastFetchStatus::Failure;
        s.info.lastFetchFailureReason = FetchFailureReason::Throttled;
        // With a limit of 5 and fetches at minutes 0, 10, 20, 30 and 40, the next one may start at
        // minute 60.
        s.info.throttledEndTimeUtcMs = *std::min_element(s.recentFetchesMs.begin(), s.recentFetchesMs.end()) + kHourMs;
        report(std::move(done), FetchTaskOutcome::Faulted);
        return;
    }
    // Counted at the start, so a fetch that fails uses up a slot too.
    s.recentFetchesMs.push_back(now);
    s.info.lastFetchStatus = LastFetchStatus::Pending;
    s.canceled = false;
    // Assigning over a joinable thread would end the process. The previous worker has already
    // posted its result, or the status would still be Pending, so this wait is short.
    s.JoinWorker();
    MainThreadQueue* queue = s.mainThread;
    s.worker = std::thread([queue, weak, path = s.source, done = std::move(done)]() mutable {
        FetchResult result = ReadSource(path);
        queue->Post([weak, result = std::move(result), done = std::move(done)]() mutable {
            // This strong reference keeps the state alive to the end of the task, even if done
            // destroys the backend.
            auto shared = weak.lock();
            if (!shared) return;  // the backend is gone; nobody is waiting
            Shared& st = *shared;
            FetchTaskOutcome outcome;
            // Tested first: a cancelled fetch discards its result even when the read succeeded,
            // and the earlier fetched values stay.
            if (st.canceled) {
                st.info.lastFetchStatus = LastFetchStatus::Failure;
                st.info.lastFetchFailureReason = FetchFailureReason::Unknown;
                outcome = FetchTaskOutcome::Canceled;
            } else if (!result.ok) {
                Log::Warn("remote configuration: " + result.error);
                st.info.lastFetchStatus = LastFetchStatus::Failure;
                st.info.lastFetchFailureReason = FetchFailureReason::Error;
                outcome = FetchTaskOutcome::Faulted;
            } else {
                if (!result.error.empty()) Log::Warn("remote configuration: " + result.error);
                // Replaces the whole set, so a key missing from the new document disappears on the
                // next activation.
                st.fetched = std::move(result.values);
                st.hasFetched = true;
                st.info.fetchTimeUtcMs = st.Now();
                st.info.lastFetchStatus = LastFetchStatus::Success;
                st.info.lastFetchFailureReason = FetchFailureReason::None;
                outcome = FetchTaskOutcome::Completed;
            }
            st.SaveCache();
            // Called last, when the status is no longer Pending, so the callback may start another
            // fetch.
            if (done) done(outcome);
        });
    });
}

// The values switch at once and GetValue sees them on return; just the report is posted. changed
// is worked out before the copy and is false when nothing was fetched or the sets are equal.
void RemoteConfigBackend::ActivateAsync(std::function<void(bool)> done) {
    Shared& s = *shared_;
    bool changed = s.hasFetched && s.active != s.fetched;
    if (s.hasFetched) s.active = s.fetched;
    std::weak_ptr<Shared> weak = shared_;
    s.mainThread->Post([weak, done = std::move(done), changed] {
        if (weak.lock() && done) done(changed);
    });
}

// Does not interrupt the read. The status stays Pending until the worker's result is handled, and
// a new FetchAsync before then ends as Faulted.
void RemoteConfigBackend::Cancel() {
    if (shared_->info.lastFetchStatus == LastFetchStatus::Pending) shared_->canceled = true;
}

FetchInfo RemoteConfigBackend::Info() const { return shared_->info; }

std::optional<ConfigValue> RemoteConfigBackend::GetValue(const std::string& key) const {
    if (auto it = shared_->active.find(key); it != shared_->active.end()) return it->second;
    if (auto it = shared_->defaults.find(key); it != shared_->defaults.end()) return it->second;
    return std::nullopt;
}

}  // namespace rb::sdk
