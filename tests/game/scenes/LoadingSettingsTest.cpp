/*
 * Checks that loading settings read from JSON take over good values and fall back to the built-in
 * defaults for bad ones, with a warning that names what was wrong. Text goes through FromText and
 * paths through FromFile; both give back a LoadingSettings whose fields are compared. A
 * ScopedLogCapture made before the read holds what was logged during it, so silence can be checked
 * as well as warnings.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/scenes/LoadingSettings.h"

namespace rb::game::test {
namespace {

TEST(LoadingSettingsTest, TheShippedFileReadsCleanly) {
    ScopedLogCapture logs;
    LoadingSettings s = LoadingSettings::FromFile(LoadingSettings::DefaultPath());
    EXPECT_TRUE(logs.Lines().empty()) << (logs.Lines().empty() ? "" : logs.Lines().front());
    EXPECT_GT(s.loadingDurationSeconds, 0.0f);
    EXPECT_FALSE(s.bar.empty());
    EXPECT_NE(s.bar, s.squidBar) << "the two looks differ";
}

TEST(LoadingSettingsTest, BadValuesKeepTheirDefaultsAndSayWhich) {
    // Expected values come from a default-constructed object, so changing a default does not mean
    // editing the table.
    const LoadingSettings defaults;
    // Zero seconds is a valid duration, while -1, 1e9 and the string "2" are refused, so both the
    // range and the JSON type are checked.
    struct Case {
        const char* json;
        const char* logged;  // a fragment of the warning; empty: none expected
        float duration;
        Ease curve;
        std::string bar;
    } cases[] = {
        {R"({"loadingDurationSeconds": 2, "loadingCurve": "InOutSine", "sprites": {"bar": "b"}})", "", 2.0f, Ease::InOutSine, "b"},
        {R"({"loadingDurationSeconds": 0})", "", 0.0f, defaults.loadingCurve, defaults.bar},
        {R"({"loadingDurationSeconds": -1})", "loadingDurationSeconds", defaults.loadingDurationSeconds, defaults.loadingCurve, defaults.bar},
        {R"({"loadingDurationSeconds": "2"})", "loadingDurationSeconds", defaults.loadingDurationSeconds, defaults.loadingCurve, defaults.bar},
        {R"({"loadingDurationSeconds": 1e9})", "loadingDurationSeconds", defaults.loadingDurationSeconds, defaults.loadingCurve, defaults.bar},
        {R"({"loadingCurve": "Wobbly"})", "loadingCurve", defaults.loadingDurationSeconds, defaults.loadingCurve, defaults.bar},
        {R"({"loadingCurve": "Custom"})", "loadingCurve", defaults.loadingDurationSeconds, defaults.loadingCurve, defaults.bar},
        {R"({"sprites": {"bar": ""}})", "sprites.bar", defaults.loadingDurationSeconds, defaults.loadingCurve, defaults.bar},
        {R"({"sprites": {"bar": 7}})", "sprites.bar", defaults.loadingDurationSeconds, defaults.loadingCurve, defaults.bar},
        {R"([1, 2])", "not a JSON object", defaults.loadingDurationSeconds, defaults.loadingCurve, defaults.bar},
        {R"({"loadingDuration)", "not a JSON object", defaults.loadingDurationSeconds, defaults.loadingCurve, defaults.bar},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // A new capture for each case keeps one case's warning from satisfying the next.
        ScopedLogCapture logs;
        LoadingSettings s = LoadingSettings::FromText(c.json, "loading.json");
        // An empty fragment is a stricter check, not a skipped one: nothing at all may be logged.
        if (*c.logged)
            EXPECT_TRUE(logs.Contains(c.logged));
        else
            EXPECT_TRUE(logs.Lines().empty());
        // The three fields are compared in each case, so a bad value under one key must leave the
        // others untouched too.
        EXPECT_EQ(s.loadingDurationSeconds, c.duration);
        EXPECT_EQ(s.loadingCurve, c.curve);
        EXPECT_EQ(s.bar, c.bar);
    }
}

TEST(LoadingSettingsTest, AMissingFileKeepsTheDefaults) {
    ScopedLogCapture logs;
    LoadingSettings s = LoadingSettings::FromFile("/nonexistent/loading.json");
    EXPECT_TRUE(logs.Contains("/nonexistent/loading.json"));
    EXPECT_EQ(s.loadingDurationSeconds, LoadingSettings{}.loadingDurationSeconds);
}

}  // namespace
}  // namespace rb::game::test
