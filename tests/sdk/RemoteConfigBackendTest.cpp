/*
 * Checks fetching, caching, throttling and activating of remote configuration values. A fetch
 * reads a source file on a worker thread, and its outcome comes back through the main-thread
 * queue. Fetched values take effect after a separate activation, and until then the defaults
 * answer. The fixture supplies the clock and a cache that outlives a single backend, so tests can
 * jump hours ahead or play a restart by making a new backend.
 */
#include "engine/sdk/RemoteConfigBackend.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <limits>
#include <nlohmann/json.hpp>
#include <sys/stat.h>

#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/platform/KeyValueStore.h"
#include "tests/platform/TempFolder.h"

namespace rb::sdk {
namespace {

constexpr int64_t kHourMs = 3'600'000;

// Tests move time by changing nowMs, which the backends read through their clock callback.
// Backends made in one test share the cache unless the test replaces it.
class RemoteConfigBackendTest : public ::testing::Test {
protected:
    rb::test::TempFolder dir;
    MainThreadQueue queue;
    int64_t nowMs = 1'767'225'600'000;
    std::shared_ptr<platform::KeyValueStore> cache = std::make_shared<platform::KeyValueStore>("");

    std::string Source(const std::string& text, const std::string& name = "remote.json") {
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before its path is returned.
        std::ofstream(dir.File(name), std::ios::trunc) << text;
        return dir.File(name);
    }
    std::unique_ptr<RemoteConfigBackend> Make(const std::string& source, int maxPerHour = 5) {
        RemoteConfigSettings s;
        s.source = source;
        s.cache = cache;
        s.maxFetchesPerHour = maxPerHour;
        // Captures the fixture and not the current value, so a later change to nowMs also reaches
        // backends that already exist.
        s.nowUtcMs = [this] { return nowMs; };
        return std::make_unique<RemoteConfigBackend>(queue, std::move(s));
    }
    // Fetches and drains the queue until the outcome arrives (the worker is a real thread).
    std::optional<FetchTaskOutcome> Fetch(RemoteConfigBackend& b, double lifetimeHours = 12) {
        std::optional<FetchTaskOutcome> got;
        b.FetchAsync(lifetimeHours, [&](FetchTaskOutcome o) { got = o; });
        EXPECT_FALSE(got) << "the outcome must come through the main-thread queue";
        // The five second limit keeps a lost outcome from hanging the test. The result is then
        // empty and fails the caller's comparison.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!got && std::chrono::steady_clock::now() < deadline) {
            queue.Drain();
            if (!got) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return got;
    }
    void Activate(RemoteConfigBackend& b) {
        bool done = false;
        b.ActivateAsync([&](bool) { done = true; });
        EXPECT_FALSE(done);
        // One drain is enough here, unlike for a fetch: the completion must already be queued when
        // ActivateAsync returns.
        queue.Drain();
        EXPECT_TRUE(done);
    }
};

TEST_F(RemoteConfigBackendTest, FetchedValuesKeepTheirJsonTypesAndApplyOnlyOnceActivated) {
    // 9000000000 does not fit in 32 bits, so it shows that integers keep their full 64-bit range.
    auto b = Make(Source(R"({"values": {"i": 7, "big": 9000000000, "f": 0.25, "s": "x", "b": true}})"));
    b->SetDefaults({{"i", ConfigValue(int64_t{1})}, {"only_default", ConfigValue(std::string("d"))}});
    ASSERT_EQ(Fetch(*b), FetchTaskOutcome::Completed);
    FetchInfo info = b->Info();
    EXPECT_EQ(info.lastFetchStatus, LastFetchStatus::Success);
    EXPECT_EQ(info.fetchTimeUtcMs, nowMs);
    EXPECT_EQ(std::get<int64_t>(*b->GetValue("i")), 1);  // not active yet: the default
    Activate(*b);
    EXPECT_EQ(std::get<int64_t>(*b->GetValue("i")), 7);
    EXPECT_EQ(std::get<int64_t>(*b->GetValue("big")), 9'000'000'000);
    EXPECT_DOUBLE_EQ(std::get<double>(*b->GetValue("f")), 0.25);
    EXPECT_EQ(std::get<std::string>(*b->GetValue("s")), "x");
    EXPECT_TRUE(std::get<bool>(*b->GetValue("b")));
    // Activation does not remove the defaults; they still answer for keys the fetched values lack.
    // A key found in neither gives an empty result.
    EXPECT_EQ(std::get<std::string>(*b->GetValue("only_default")), "d");
    EXPECT_FALSE(b->GetValue("absent"));
}

TEST_F(RemoteConfigBackendTest, UnreadableSourcesFailWithTheErrorReason) {
    // The sources that are written get separate file names, because they are all created before
    // the loop and would overwrite one another. The oversized one is valid JSON padded with 2 MiB
    // of spaces, so its size alone makes it fail.
    struct Case {
        const char* name;
        std::string source;
        const char* expectedLine;
    } cases[] = {{"missing", dir.File("nothing-here.json"), "cannot read"},
                 {"not JSON", Source("{\"adCoin\": ", "cut.json"), "cut.json is not a JSON object"},
                 {"not an object", Source("[1, 2]", "list.json"), "list.json is not a JSON object"},
                 {"oversized", Source("{\"adCoin\": 1" + std::string(2u << 20, ' ') + "}", "big.json"), "big.json is larger than 1 MiB"}};
    for (const Case& c : cases) {
        ScopedLogCapture log;
        auto b = Make(c.source);
        EXPECT_EQ(Fetch(*b), FetchTaskOutcome::Faulted) << c.name;
        EXPECT_TRUE(log.Contains(c.expectedLine)) << c.name;
        EXPECT_EQ(b->Info().lastFetchStatus, LastFetchStatus::Failure) << c.name;
        EXPECT_EQ(b->Info().lastFetchFailureReason, FetchFailureReason::Error) << c.name;
        // Activating after a failed fetch must not bring in anything from the rejected source.
        Activate(*b);
        EXPECT_FALSE(b->GetValue("adCoin")) << c.name;
    }
}

// Whatever times a damaged or hostile cache holds, it cannot switch fetching off: a day later
// the game fetches again.
TEST_F(RemoteConfigBackendTest, NoStoredTimeKeepsTheGameFromFetchingLater) {
    const std::string source = Source(R"({"adCoin": 5})");
    // The two ends of the 64-bit range are the times at which a plain subtraction or addition of a
    // duration would overflow.
    const int64_t lo = std::numeric_limits<int64_t>::min(), hi = std::numeric_limits<int64_t>::max();
    struct Case {
        const char* name;
        int64_t fetchTime;
        std::vector<int64_t> fetches;
    };
    const Case cases[] = {
        {"fetched at the dawn of time", lo, {lo, lo + 1}},
        {"fetched in the far future", hi, {hi, hi - 1, hi, hi, hi, hi}},
        {"throttled by future fetches", 0, {nowMs + kHourMs, nowMs + 2 * kHourMs, hi, hi, hi, hi}},
        {"fetched just now, many times", nowMs, std::vector<int64_t>(1000, nowMs)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh store for each case, so the result of one case cannot serve the next.
        cache = std::make_shared<platform::KeyValueStore>("");
        nlohmann::json doc{{"fetchTimeUtcMs", c.fetchTime}, {"values", {{"adCoin", 1}}}, {"fetches", c.fetches}};
        ASSERT_TRUE(cache->Save(RemoteConfigBackend::kCacheKey, doc.dump()));
        // The first fetch may end in any way, as the stored times may still count against it. The
        // one made 24 hours later has to complete.
        auto b = Make(source);
        (void)Fetch(*b);
        nowMs += 24 * kHourMs;
        EXPECT_EQ(Fetch(*b), FetchTaskOutcome::Completed);
        // A fetch time equal to the new clock shows that the source was really read; an answer
        // from the cache would keep the older time.
        EXPECT_EQ(b->Info().fetchTimeUtcMs, nowMs);
    }
}

// A source that is a pipe or a device fails at once; nothing waits on it, not even the exit.
TEST_F(RemoteConfigBackendTest, APipeOrDeviceAsTheSourceFailsAtOnce) {
    const std::string fifo = dir.File("pipe.json");
    // Opening a pipe for reading normally blocks until something opens it for writing, and nothing
    // does so here. The other source, /dev/zero, never reaches an end.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& source : {fifo, std::string("/dev/zero")}) {
        SCOPED_TRACE(source);
        ScopedLogCapture log;
        // The clock starts before the inner block and is read after it, so the limit of two
        // seconds also covers the backend's destructor, which waits for the worker.
        const auto start = std::chrono::steady_clock::now();
        {
            auto b = Make(source);
            EXPECT_EQ(Fetch(*b), FetchTaskOutcome::Faulted);
            EXPECT_TRUE(log.Contains("not a regular file"));
        }
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    }
}

TEST_F(RemoteConfigBackendTest, NestedValuesAreIgnoredNotTrusted) {
    ScopedLogCapture log;
    // This source has no "values" wrapper; the plain object is read as the values themselves. The
    // two nested entries are left out without failing the fetch or losing "ok".
    auto b = Make(Source(R"({"ok": 1, "nested": {"a": 1}, "list": [1]})"));
    ASSERT_EQ(Fetch(*b), FetchTaskOutcome::Completed);
    Activate(*b);
    EXPECT_TRUE(b->GetValue("ok"));
    EXPECT_FALSE(b->GetValue("nested"));
    EXPECT_FALSE(b->GetValue("list"));
    EXPECT_TRUE(log.Contains("'nested' is not a plain value"));
}

TEST_F(RemoteConfigBackendTest, AFetchWithinTwelveHoursIsServedFromTheCacheAcrossRestarts) {
    const std::string source = Source(R"({"adCoin": 5})");
    {
        auto b = Make(source);
        ASSERT_EQ(Fetch(*b), FetchTaskOutcome::Completed);
    }
    std::filesystem::remove(source);  // only the cache can answer now
    const int64_t fetchedAt = nowMs;
    // One millisecond short of the default lifetime of 12 hours, so the stored values still count
    // as fresh.
    nowMs += 12 * kHourMs - 1;
    {
        auto b = Make(source);
        ASSERT_EQ(Fetch(*b), FetchTaskOutcome::Completed);
        // An answer from the cache keeps the original fetch time. Moving it to now would renew the
        // lifetime on each start, and the values might never expire.
        EXPECT_EQ(b->Info().fetchTimeUtcMs, fetchedAt);
        // The new backend has to activate the cached values before it can return them.
        Activate(*b);
        EXPECT_EQ(std::get<int64_t>(*b->GetValue("adCoin")), 5);
    }
    nowMs += 1;  // the cache has expired: a real fetch, which fails
    // The clock now stands at exactly 12 hours after the fetch, which already counts as expired.
    // The deleted source shows that the old values are not used to hide the failure.
    auto b = Make(source);
    EXPECT_EQ(Fetch(*b), FetchTaskOutcome::Faulted);
    EXPECT_EQ(b->Info().lastFetchFailureReason, FetchFailureReason::Error);
}

TEST_F(RemoteConfigBackendTest, TooManyRealFetchesAreThrottledForAnHour) {
    // Two fetches an hour are allowed. The lifetime of 0 in the calls below keeps the cache from
    // answering, so they count as real fetches.
    auto b = Make(Source(R"({"adCoin": 5})"), 2);
    const int64_t first = nowMs;
    ASSERT_EQ(Fetch(*b, 0), FetchTaskOutcome::Completed);
    nowMs += 60'000;
    ASSERT_EQ(Fetch(*b, 0), FetchTaskOutcome::Completed);
    nowMs += 60'000;
    EXPECT_EQ(Fetch(*b, 0), FetchTaskOutcome::Faulted);
    EXPECT_EQ(b->Info().lastFetchStatus, LastFetchStatus::Failure);
    EXPECT_EQ(b->Info().lastFetchFailureReason, FetchFailureReason::Throttled);
    // The throttle ends an hour after the oldest fetch that counts, not an hour after the refused
    // attempt.
    EXPECT_EQ(b->Info().throttledEndTimeUtcMs, first + kHourMs);
    // At exactly one hour the first fetch no longer counts, and one place is free. The refused
    // attempt two minutes after the first must not have used up a place, or this fetch would be
    // refused too.
    nowMs = first + kHourMs;
    EXPECT_EQ(Fetch(*b, 0), FetchTaskOutcome::Completed);
}

TEST_F(RemoteConfigBackendTest, ASecondFetchWhileOneIsPendingFailsAndTheStatusSaysPending) {
    auto b = Make(Source(R"({"adCoin": 5})"));
    std::optional<FetchTaskOutcome> first;
    // Calls FetchAsync directly because the Fetch helper waits for the outcome, and here the first
    // fetch must still be open when the second starts.
    b->FetchAsync(12, [&](FetchTaskOutcome o) { first = o; });
    EXPECT_EQ(b->Info().lastFetchStatus, LastFetchStatus::Pending);
    std::optional<FetchTaskOutcome> second;
    b->FetchAsync(12, [&](FetchTaskOutcome o) { second = o; });
    // The status changes only when the main thread runs the first fetch's completion, so it must
    // still say pending here; at the second's callback the first may already have finished.
    EXPECT_EQ(b->Info().lastFetchStatus, LastFetchStatus::Pending);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while ((!first || !second) && std::chrono::steady_clock::now() < deadline) queue.Drain();
    // The refusal goes to the second caller alone; the first fetch still completes.
    EXPECT_EQ(second, FetchTaskOutcome::Faulted);
    EXPECT_EQ(first, FetchTaskOutcome::Completed);
}

TEST_F(RemoteConfigBackendTest, CanceledAndAbandonedFetchesReportNothingHarmful) {
    auto b = Make(Source(R"({"adCoin": 5})"));
    std::optional<FetchTaskOutcome> got;
    b->FetchAsync(12, [&](FetchTaskOutcome o) { got = o; });
    b->Cancel();
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!got && std::chrono::steady_clock::now() < deadline) queue.Drain();
    // Canceling does not silence the callback: it still arrives through the queue, with its own
    // outcome.
    EXPECT_EQ(got, FetchTaskOutcome::Canceled);

    // Declared before the backend and still alive at the drain, so a callback that ran after the
    // reset would be noticed.
    bool called = false;
    auto gone = Make(Source(R"({"adCoin": 5})"));
    gone->FetchAsync(12, [&](FetchTaskOutcome) { called = true; });
    gone.reset();  // waits for its worker; what the worker posted must not run
    queue.Drain();
    EXPECT_FALSE(called);
}

TEST_F(RemoteConfigBackendTest, TheSourceDefaultsToTheShippedFileUnlessTheEnvironmentSaysOtherwise) {
    ::unsetenv("ROLLBOUND_REMOTE_CONFIG");
    // Compares the files and not the path texts, so a differently written path to the same file
    // still matches. This also requires the shipped file to exist.
    EXPECT_TRUE(std::filesystem::equivalent(RemoteConfigBackend::DefaultSource(),
                                            std::string(RB_CONTENT_DIR) + "/config/remote_config.json"))
        << RemoteConfigBackend::DefaultSource();
    ::setenv("ROLLBOUND_REMOTE_CONFIG", "/tmp/other.json", 1);
    // The variable's value is returned as given, and the default is read anew on each call. The
    // variable is removed afterwards because it would otherwise stay set for later tests in this
    // process.
    EXPECT_EQ(RemoteConfigBackend::DefaultSource(), "/tmp/other.json");
    ::unsetenv("ROLLBOUND_REMOTE_CONFIG");
}

}  // namespace
}  // namespace rb::sdk
