/*
 * Checks an analytics backend that appends events and user properties to a file, one JSON document
 * per line, and hands its reports to a MainThreadQueue. Logging is checked by reading the file
 * back right after the call. Dependency checks, tokens and messages reach their callbacks when the
 * test drains the queue, so those tests also check that nothing arrives earlier. Unwritable paths
 * and a backend destroyed before the drain cover the failure side.
 */
#include "engine/sdk/AnalyticsBackend.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "tests/platform/TempFolder.h"

namespace rb::sdk {
namespace {

using Json = nlohmann::ordered_json;

// Parses line by line, so an entry broken over two lines makes the parser throw and fails the
// test. A file that cannot be opened gives an empty list.
std::vector<Json> Lines(const std::string& path) {
    std::vector<Json> out;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) out.push_back(Json::parse(line));
    return out;
}

// Runs the queue on the calling thread until the condition holds or five seconds have passed. It
// is needed where a worker posts the report at an unknown moment and a single drain could come too
// early.
template <class Pred>
bool DrainUntil(MainThreadQueue& q, Pred done) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
        q.Drain();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return done();
}

// The backend is built from the queue and the path, so it is declared last and destroyed first.
// Its clock is fixed, which lets a test compare the written time exactly: 1767225600000 ms is the
// start of 2026 in UTC.
class AnalyticsBackendTest : public ::testing::Test {
protected:
    rb::test::TempFolder dir;
    MainThreadQueue queue;
    std::string path = dir.File(AnalyticsBackend::kFileName);
    AnalyticsBackend backend{queue, path, [] { return int64_t{1'767'225'600'000}; }};
};

TEST_F(AnalyticsBackendTest, EachEventIsOneJsonLineWithItsTypedParametersInOrder) {
    // The parameter types are spelled out because the file must keep them apart: 3 has to come
    // back as an integer and 0.25 as a floating-point number.
    backend.LogEvent("level_complete", {{"count", int64_t{3}}, {"level", std::string("lv_12")}, {"ratio", 0.25}});
    backend.LogEvent("ads_interstitial");
    backend.SetUserProperty("currentLevel", "lv_12");
    auto lines = Lines(path);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["event"], "level_complete");
    EXPECT_EQ(lines[0]["time"], "2026-01-01T00:00:00.0000000Z");
    const Json& params = lines[0]["params"];
    ASSERT_EQ(params.size(), 3u);
    EXPECT_EQ(params.begin().key(), "count");  // the caller's order, not alphabetical
    EXPECT_TRUE(params["count"].is_number_integer());
    EXPECT_TRUE(params["level"].is_string());
    EXPECT_TRUE(params["ratio"].is_number_float());
    EXPECT_TRUE(lines[1]["params"].empty());
    // A user property gets a line of its own, with its name and value in place of an event.
    EXPECT_EQ(lines[2]["userProperty"], "currentLevel");
    EXPECT_EQ(lines[2]["value"], "lv_12");
}

TEST_F(AnalyticsBackendTest, NothingIsKeptWhileCollectionIsOff) {
    backend.SetAnalyticsCollectionEnabled(false);
    backend.LogEvent("die", {{"cause", std::string("Water")}});
    backend.SetUserProperty("currentLevel", "lv_1");
    EXPECT_TRUE(Lines(path).empty());
    // Switching collection back on does not bring back what was logged while it was off: the file
    // ends with the one later event.
    backend.SetAnalyticsCollectionEnabled(true);
    backend.LogEvent("die");
    EXPECT_EQ(Lines(path).size(), 1u);
}

TEST_F(AnalyticsBackendTest, TextThatNeedsEscapingStaysOneLine) {
    // The quote and the line break must be escaped in the file. A raw line break would end the
    // line in the middle of the document.
    backend.LogEvent("x", {{"s", std::string("a\"b\nc")}});
    auto lines = Lines(path);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["params"]["s"], "a\"b\nc");
}

TEST_F(AnalyticsBackendTest, DependencyCheckReportsOnTheMainThread) {
    std::optional<DependencyStatus> status;
    backend.CheckAndFixDependenciesAsync([&](DependencyStatus s) { status = s; });
    // Nothing has drained the queue yet, so the report cannot have arrived, however quickly the
    // check itself finished.
    EXPECT_FALSE(status);
    ASSERT_TRUE(DrainUntil(queue, [&] { return status.has_value(); }));
    EXPECT_EQ(*status, DependencyStatus::Available);

    // Mode 0500 lets the owner list and enter the folder but not create files in it. The normal
    // mode is put back afterwards.
    if (::geteuid() != 0) {  // root may write anywhere
        ::chmod(dir.path().c_str(), 0500);
        AnalyticsBackend locked(queue, path);
        std::optional<DependencyStatus> lockedStatus;
        locked.CheckAndFixDependenciesAsync([&](DependencyStatus s) { lockedStatus = s; });
        ASSERT_TRUE(DrainUntil(queue, [&] { return lockedStatus.has_value(); }));
        EXPECT_EQ(*lockedStatus, DependencyStatus::UnavailableOther);
        ::chmod(dir.path().c_str(), 0700);
    }
    AnalyticsBackend missing(queue, dir.File("no/such/folder/a.jsonl"));
    std::optional<DependencyStatus> missingStatus;
    missing.CheckAndFixDependenciesAsync([&](DependencyStatus s) { missingStatus = s; });
    ASSERT_TRUE(DrainUntil(queue, [&] { return missingStatus.has_value(); }));
    EXPECT_EQ(*missingStatus, DependencyStatus::UnavailableOther);
}

TEST_F(AnalyticsBackendTest, AnUnwritableFileWarnsOnceAndDropsEvents) {
    AnalyticsBackend broken(queue, dir.File("no/such/folder/a.jsonl"));
    // Capturing starts after construction, so the count covers the warnings of the two LogEvent
    // calls. Two dropped events must give one warning.
    ScopedLogCapture log;
    broken.LogEvent("a");
    broken.LogEvent("b");
    int warnings = 0;
    for (const auto& l : log.Lines()) warnings += l.find("events are dropped") != std::string::npos;
    EXPECT_EQ(warnings, 1);
}

TEST_F(AnalyticsBackendTest, MessagingReportsTheTokenAndMessagesOnTheMainThread) {
    std::string token;
    std::vector<std::string> senders;
    backend.SubscribeTokenReceived([&](const std::string& t) { token = t; });
    backend.SubscribeMessageReceived([&](const std::string& from) { senders.push_back(from); });
    std::thread other([&] { backend.DeliverMessage("news"); });
    // After the join the message has been handed over, so the empty results below show that it
    // waits for the drain and was not run on the other thread.
    other.join();
    EXPECT_TRUE(token.empty());
    EXPECT_TRUE(senders.empty());
    queue.Drain();
    EXPECT_EQ(token.size(), 32u);
    EXPECT_EQ(senders, std::vector<std::string>{"news"});
}

TEST_F(AnalyticsBackendTest, ReportsForADestroyedBackendAreDropped) {
    // Declared outside the block so that it is still there if a report were to run after the
    // backend is gone.
    bool called = false;
    {
        AnalyticsBackend shortLived(queue, path);
        shortLived.CheckAndFixDependenciesAsync([&](DependencyStatus) { called = true; });
        shortLived.SubscribeTokenReceived([&](const std::string&) { called = true; });
    }
    queue.Drain();
    EXPECT_FALSE(called);
}

}  // namespace
}  // namespace rb::sdk
