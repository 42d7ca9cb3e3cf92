/*
 * Loads ball tuning from the shipped file, from JSON strings and from a missing path, and checks
 * the returned flag against the fields left behind. A refused value must leave its field at the
 * default and be named in the log. The log capture is opened before the load, so it collects what
 * the load writes.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/ball/BallTuning.h"

using rb::game::BallTuning;

TEST(BallTuning, TheShippedFileLoadsWhole) {
    rb::ScopedLogCapture log;
    BallTuning t;
    EXPECT_TRUE(t.LoadFromFile(BallTuning::DefaultPath()));
    EXPECT_GT(t.jumpBufferTime, 0.0f) << "jumps need a buffer above 0";
}

TEST(BallTuning, BadValuesKeepTheirDefaultsAndSayWhich) {
    struct Case {
        const char* json;
        const char* mentioned;  // in the log line
        bool ok;
    };
    // A failing row holds one fault, such as text for moveSpeed, 1.5 for jumpCutMultiple, or text
    // that ends before its closing brace.
    const Case cases[] = {
        {R"({"moveSpeed": 9})", "", true},
        {R"({"moveSpeed": "fast"})", "moveSpeed", false},
        {R"({"jumpCutMultiple": 1.5})", "jumpCutMultiple", false},
        {R"({"maxHp": 2.5})", "maxHp", false},
        {R"({"maxHp": 0})", "maxHp", false},
        {R"({"damageForce": [5]})", "damageForce", false},
        {R"({"attackForce": [0, "up"]})", "attackForce", false},
        {R"({"timeScale": -1})", "timeScale", false},
        {R"([1, 2])", "not a JSON object", false},
        {R"({"moveSpeed": 9)", "not a JSON object", false},
        {"", "not a JSON object", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        rb::ScopedLogCapture log;
        BallTuning t;
        // An untouched instance supplies the expected values, so a changed default needs no edit
        // here.
        const BallTuning defaults;
        EXPECT_EQ(t.LoadFromJson(c.json, "test.json"), c.ok);
        if (c.ok) {
            EXPECT_FLOAT_EQ(t.moveSpeed, 9.0f);
        } else {
            EXPECT_TRUE(log.Contains(c.mentioned)) << "log names the fault";
            EXPECT_FLOAT_EQ(t.moveSpeed, defaults.moveSpeed);
            EXPECT_FLOAT_EQ(t.jumpCutMultiple, defaults.jumpCutMultiple);
            EXPECT_EQ(t.maxHp, defaults.maxHp);
            EXPECT_FLOAT_EQ(t.damageForce.x, defaults.damageForce.x);
            EXPECT_FLOAT_EQ(t.timeScale, defaults.timeScale);
        }
    }
}

TEST(BallTuning, AMissingFileLeavesTheDefaults) {
    rb::ScopedLogCapture log;
    BallTuning t;
    EXPECT_FALSE(t.LoadFromFile("/nonexistent/ball.json"));
    EXPECT_FLOAT_EQ(t.moveSpeed, BallTuning{}.moveSpeed);
}
