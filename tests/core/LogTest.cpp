/*
 * Checks that log lines can be captured for a while and that a sink may itself log. Each test
 * moves the earlier sink back at the end so that later tests are not affected.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"

TEST(Log, CaptureSeesEveryLevelAndRestoresTheSink) {
    std::vector<std::string> outer;
    auto previous = rb::Log::SetSink([&](rb::LogLevel, std::string_view l) { outer.emplace_back(l); });
    {
        rb::ScopedLogCapture capture;
        rb::Log::Debug("debug line");
        rb::Log::Error("error line");
        EXPECT_TRUE(capture.Contains("debug line")) << "a capture lowers the level to Debug";
        EXPECT_TRUE(capture.Contains("error line"));
        EXPECT_FALSE(capture.Contains("missing"));
    }
    rb::Log::Info("after");
    rb::Log::SetSink(std::move(previous));
    // Only "after" arrives: lines logged during the capture never reached this sink, and the end
    // of the capture put it back.
    EXPECT_EQ(outer, (std::vector<std::string>{"after"}));
}

TEST(Log, ASinkThatLogsDoesNotHang) {
    int calls = 0;
    auto previous = rb::Log::SetSink([&](rb::LogLevel, std::string_view) {
        ++calls;
        rb::Log::Warn("sink reporting its own trouble");  // would wait forever on the log lock
    });
    rb::Log::Info("line");
    rb::Log::SetSink(std::move(previous));
    EXPECT_EQ(calls, 1) << "the nested line bypasses the sink";
}
