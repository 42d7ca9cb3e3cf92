/*
 * Exercises the path of analytics data from plain text to typed values and on to the backend's
 * output. The first two tests call the conversions directly, while the fixture joins an engine, a
 * remote configuration component with a counting service, and a backend given a path in a
 * temporary folder. Those tests call the service and then read the file back as one JSON object
 * per line. Init completes asynchronously, so its test has to run frames before the results can be
 * checked.
 */
#include "game/services/AnalyticsLogService.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/data/RemoteConfigManager.h"
#include "tests/platform/TempFolder.h"

namespace rb::game {
namespace {

using Json = nlohmann::ordered_json;

TEST(AnalyticsTypedParameters, TextDecidesTheType) {
    struct Case {
        const char* text;
        // The order of the alternatives matters: the test compares index() with that of the
        // returned variant.
        std::variant<int64_t, double, std::string> expected;
    } cases[] = {
        {"12", int64_t{12}},
        {"-7", int64_t{-7}},
        {"+5", int64_t{5}},
        {" 42 ", int64_t{42}},
        {"007", int64_t{7}},
        {"9223372036854775807", int64_t{9223372036854775807}},
        {"9223372036854775808", 9223372036854775808.0},  // beyond 64 bits: a decimal number
        {"0.5", 0.5},
        {"1.234", 1.23},
        {"1.235", 1.24},   // a written half goes to the even hundredth
        {"1.245", 1.24},
        {"2.675", 2.68},
        {"0.125", 0.12},
        {"0.135", 0.14},
        {"0.005", 0.0},
        {"0.0051", 0.01},
        {"-1.005", -1.0},
        {"9.995", 10.0},
        {"99.999", 100.0},
        {".5", 0.5},
        {"3.", 3.0},
        {"1e3", 1000.0},
        {"1.5e-2", 0.02},  // 0.015: a half, to even
        {"2.5E-1", 0.25},
        {"1e25", 1e25},
        {"lv_12", std::string("lv_12")},
        {"True", std::string("True")},
        {"", std::string("")},
        {"-", std::string("-")},
        {"1,000", std::string("1,000")},
        {"NaN", std::string("NaN")},
        {"1e99999", std::string("1e99999")},
        {"+-3", std::string("+-3")},
        {"12abc", std::string("12abc")},
        {"1.2.3", std::string("1.2.3")},
    };
    for (const Case& c : cases) {
        auto got = AnalyticsLogService::TypedParameter(c.text);
        // The type is checked before the value, because std::get<double> would throw on another
        // alternative. It also keeps "3." a decimal where "12" is an integer.
        ASSERT_EQ(got.index(), c.expected.index()) << "'" << c.text << "'";
        // Doubles may differ by a few units in the last place; integers and strings must match
        // exactly. 2.675 is held in binary slightly below the half, so rounding that value would
        // give 2.67. The expected 2.68 treats the written digits as a tie and takes the even
        // hundredth.
        if (auto* d = std::get_if<double>(&got))
            EXPECT_DOUBLE_EQ(*d, std::get<double>(c.expected)) << "'" << c.text << "'";
        else
            EXPECT_EQ(got, c.expected) << "'" << c.text << "'";
    }
}

TEST(AnalyticsTypedParameters, ValuesKeepTheirTextForm) {
    EXPECT_EQ(LogValue(3).Text(), "3");
    EXPECT_EQ(LogValue(int64_t{-9'000'000'000}).Text(), "-9000000000");
    // Widened to double, 0.1f is about 0.100000001, so the text has to come from the float's own
    // precision.
    EXPECT_EQ(LogValue(0.1f).Text(), "0.1");
    EXPECT_EQ(LogValue(2.5).Text(), "2.5");
    EXPECT_EQ(LogValue(true).Text(), "True");
    EXPECT_EQ(LogValue("lv_3").Text(), "lv_3");
    EXPECT_EQ(LogValue(static_cast<const char*>(nullptr)).Text(), "");
}

// Counts how often the remote configuration was started.
class CountingRemoteService final : public IRemoteConfigService {
public:
    int inits = 0;
    void Init(RemoteConfigManager&) override { ++inits; }
    void OnFetchComplete() override {}
    int32_t GetIntValue(const std::string&) override { return 0; }
    bool GetBoolValue(const std::string&) override { return false; }
    std::string GetStringValue(const std::string&) override { return {}; }
    float GetFloatValue(const std::string&) override { return 0; }
};

class AnalyticsService : public ::testing::Test {
protected:
    void SetUp() override {
        engine.scenes().CreateEmptyActiveScene();
        auto* go = engine.scenes().activeScene()->CreateObject("RemoteConfig");
        remote = go->AddComponent<RemoteConfigManager>();
        auto owned = std::make_unique<CountingRemoteService>();
        // The raw pointer is taken before the move, since ownership passes to the component and
        // the tests still need to read the counter.
        counting = owned.get();
        remote->SetService(std::move(owned));
        service = std::make_unique<AnalyticsLogService>(
            std::make_unique<sdk::AnalyticsBackend>(engine.mainThread(), path));
    }
    // Rereads the whole file on each call. A file that cannot be opened gives an empty list, and a
    // line that is not valid JSON throws and fails the test.
    std::vector<Json> Lines() {
        std::vector<Json> out;
        std::ifstream in(path);
        for (std::string line; std::getline(in, line);) out.push_back(Json::parse(line));
        return out;
    }
    // Declared before the service so that it is destroyed after it: the backend was built with
    // this engine's main thread.
    Engine engine{EngineSettings{.deterministic = true}};
    rb::test::TempFolder dir;
    std::string path = dir.File("analytics.jsonl");
    RemoteConfigManager* remote = nullptr;
    CountingRemoteService* counting = nullptr;
    std::unique_ptr<AnalyticsLogService> service;
};

TEST_F(AnalyticsService, InitStartsRemoteConfigurationOnceTheCheckHasFinished) {
    // Collection is switched off first, so finding it on later proves that Init enabled it.
    service->backend().SetAnalyticsCollectionEnabled(false);
    ScopedLogCapture log;
    service->Init();
    EXPECT_EQ(counting->inits, 0);  // asynchronous
    // Sleeping lets work outside the frame loop finish. If the count never rises, the loop gives
    // up after 2000 frames, at least 0.4 s, and the next check fails.
    for (int i = 0; i < 2000 && counting->inits == 0; ++i) {
        engine.RunFrames(1);
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    EXPECT_EQ(counting->inits, 1);
    EXPECT_TRUE(service->backend().collectionEnabled());
    engine.RunFrames(1);
    EXPECT_TRUE(log.Contains("Received Registration Token: "));
    service->backend().DeliverMessage("team");
    engine.RunFrames(1);
    EXPECT_TRUE(log.Contains("Received a new message from: team"));
}

TEST_F(AnalyticsService, AnEventWithTwoParametersIsSentOnceWithBoth) {
    service->LogEvent("level_complete", {{"count", 2}, {"level", "lv_3"}});
    service->LogUSerProperties("currentLevel", "lv_3");
    auto lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["event"], "level_complete");
    EXPECT_EQ(lines[0]["params"]["count"], 2);
    // The comparison with 2 above would also accept 2.0, so the stored number type needs its own
    // check.
    EXPECT_TRUE(lines[0]["params"]["count"].is_number_integer());
    EXPECT_EQ(lines[0]["params"]["level"], "lv_3");
    EXPECT_EQ(lines[1]["userProperty"], "currentLevel");
}

TEST_F(AnalyticsService, FloatParametersArriveRoundedToHundredths) {
    // 0.125f is an exact tie and goes to the even 0.12. The bool arrives as the string "False",
    // not as a JSON boolean.
    service->LogEvent("x", {{"f", 0.125f}, {"d", 2.675}, {"b", false}});
    auto lines = Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_DOUBLE_EQ(lines[0]["params"]["f"].get<double>(), 0.12);
    EXPECT_DOUBLE_EQ(lines[0]["params"]["d"].get<double>(), 2.68);
    EXPECT_EQ(lines[0]["params"]["b"], "False");
}

}  // namespace
}  // namespace rb::game
