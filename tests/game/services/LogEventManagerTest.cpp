/*
 * Checks that the analytics facade passes calls on to its log service once the scene has started,
 * and writes a debug line for them. The fixture puts the facade on an object and hands it a
 * recording service, which appends each call it receives to a vector the tests read. The first
 * engine frame is the turning point: before it, events go nowhere; after it, the service has been
 * initialised and receives them in order.
 */
#include "game/services/LogEventManager.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace rb::game {
namespace {

// One recorded call. The what field tells the two LogEvent overloads apart, and for a user
// property the name field holds "property=value".
struct Call {
    std::string what;
    std::string name;
    LogParameters parameters;
};

class RecordingLogService final : public ILogService {
public:
    explicit RecordingLogService(std::vector<Call>& calls) : calls_(calls) {}
    void Init() override { calls_.push_back({"Init", "", {}}); }
    void LogEvent(const std::string& eventName) override { calls_.push_back({"LogEvent", eventName, {}}); }
    void LogEvent(const std::string& eventName, const LogParameters& p) override {
        calls_.push_back({"LogEventWith", eventName, p});
    }
    void LogUSerProperties(const std::string& property, const std::string& value) override {
        calls_.push_back({"Property", property + "=" + value, {}});
    }

private:
    // Refers to the fixture's vector, because the facade takes ownership of the service and the
    // test still needs to read the records.
    std::vector<Call>& calls_;
};

class LogEventManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.scenes().CreateEmptyActiveScene();
        facade = engine.scenes().activeScene()->CreateObject("Analytics")->AddComponent<LogEventManager>();
        // Handed over before any frame has run, so the start of the component finds this service.
        facade->SetService(std::make_unique<RecordingLogService>(calls));
    }
    Engine engine{EngineSettings{.deterministic = true}};
    std::vector<Call> calls;
    LogEventManager* facade = nullptr;
};

TEST_F(LogEventManagerTest, EventsBeforeTheSceneStartsAreDropped) {
    facade->LogEvent("level_start", {{"level", "lv_1"}});
    EXPECT_TRUE(calls.empty());
    // The service was already handed over in SetUp, yet it does not show until the facade has
    // started. The early event is not replayed either: after the frame the single record is Init.
    EXPECT_EQ(facade->service(), nullptr);
    engine.RunFrames(1);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].what, "Init");
}

TEST_F(LogEventManagerTest, ForwardsEachCallAndWritesItsDebugLine) {
    engine.RunFrames(1);
    ScopedLogCapture log;
    facade->LogEvent("level_fail", {{"level", "lv_4"}});
    facade->LogEvent("ads_interstitial");
    facade->SetUserProperties("currentLevel", "lv_4");
    // Init from the first frame plus the three calls above, which is why the checks begin at index
    // 1.
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[1].what, "LogEventWith");
    EXPECT_EQ(calls[1].name, "level_fail");
    ASSERT_EQ(calls[1].parameters.size(), 1u);
    EXPECT_EQ(calls[1].parameters[0].second.Text(), "lv_4");
    EXPECT_EQ(calls[2].what, "LogEvent");
    EXPECT_EQ(calls[3].name, "currentLevel=lv_4");
    EXPECT_TRUE(log.Contains(" LogEventManager.LogEvent( level_fail )"));
    EXPECT_TRUE(log.Contains(" LogEventManager.LogEvent( ads_interstitial )"));
    EXPECT_TRUE(log.Contains(" LogEventManager.SetUserProperties( currentLevel )"));
}

TEST_F(LogEventManagerTest, TheNewestFacadeWins) {
    auto* second = engine.scenes().activeScene()->CreateObject("Analytics2")->AddComponent<LogEventManager>();
    // The newer facade takes over as soon as it is added. The earlier object is gone after the
    // next frame, and its removal must not clear the instance.
    EXPECT_EQ(LogEventManager::Instance(), second);
    engine.RunFrames(1);
    EXPECT_EQ(engine.scenes().activeScene()->Find("Analytics"), nullptr);
    EXPECT_EQ(LogEventManager::Instance(), second);
}

TEST_F(LogEventManagerTest, WithoutADataFolderTheDefaultServiceStillRuns) {
    // This facade gets no service from the test, so it has to make its own when it starts.
    auto* plain = engine.scenes().activeScene()->CreateObject("Plain")->AddComponent<LogEventManager>();
    engine.RunFrames(2);
    ASSERT_NE(plain->service(), nullptr);
    plain->LogEvent("die", {{"level", "lv_2"}, {"cause", "Fire"}});  // no file: kept nowhere, no crash
}

}  // namespace
}  // namespace rb::game
