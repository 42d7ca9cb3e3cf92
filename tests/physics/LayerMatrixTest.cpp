/*
 * Covers the layer matrix, first through its effect on moving bodies and then through the settings
 * files that fill it. The scene tests separate two layers, before or during contact, and read the
 * result from recorded events and from whether the ball drops through the ground. The settings
 * tests use their own PhysicsSettings objects, so loading a file there leaves the global settings
 * alone.
 */
#include <gtest/gtest.h>

#include "PhysicsTestScene.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics2D.h"

using namespace rb;
using rbtest::ContactRecorder;
using rbtest::PhysicsScene;

namespace {
// In the first test no object is on kOther, so separating it from itself serves as the case
// without any effect.
constexpr int kGround = 8, kBall = 10, kZone = 14, kOther = 20;
}

TEST(LayerMatrix, SeparatedLayersNeverTouchWhileOthersDo) {
    struct Case {
        const char* name;
        int ignoreA, ignoreB;  // the pair the matrix separates
        bool landsOnGround, entersZone;
    };
    const Case cases[] = {
        {"nothing separated", kOther, kOther, true, true},
        {"ball and ground separated", kBall, kGround, false, true},
        {"ball and zone separated", kZone, kBall, true, false},
    };
    for (const Case& c : cases) {
        PhysicsScene s;
        // Comes after the scene is made. The third case expects a landing although the second
        // separated ball and ground, so every scene has to start with nothing separated.
        Physics2D::IgnoreLayerCollision(c.ignoreA, c.ignoreB);
        GameObject* ground = s.Ground("ground", 0, 0, 10, 1, kGround);
        // The zone spans y from 1 to 2, between the ball's start at 3 and the ground at 0, so one
        // fall tests both pairs.
        GameObject* zone = s.Trigger("zone", {0, 1.5f}, {2, 1}, kZone);
        GameObject* ball = s.Ball("ball", {0, 3}, 0.5f, kBall);
        auto* groundLog = ground->AddComponent<ContactRecorder>();
        auto* zoneLog = zone->AddComponent<ContactRecorder>();
        auto* ballLog = ball->AddComponent<ContactRecorder>();
        s.Steps(100);
        EXPECT_EQ(groundLog->Count("hit:ball"), c.landsOnGround ? 1 : 0) << c.name;
        EXPECT_EQ(ballLog->Count("hit:ground"), c.landsOnGround ? 1 : 0) << c.name;
        EXPECT_EQ(zoneLog->Count("enter:ball"), c.entersZone ? 1 : 0) << c.name;
        EXPECT_EQ(ballLog->Count("enter:zone"), c.entersZone ? 1 : 0) << c.name;
        if (!c.entersZone) {
            EXPECT_EQ(zoneLog->stays, 0) << c.name;
        }
        // Compares two truth values, so one line covers both outcomes: at rest near 0.5, or far
        // below 0 after two seconds of falling.
        EXPECT_EQ(ball->transform().Position().y > 0.0f, c.landsOnGround) << c.name << ": fell through or not";
    }
}

TEST(LayerMatrix, SeparatingLayersAtRunTimeEndsTheirContact) {
    PhysicsScene s;
    GameObject* ground = s.Ground("ground", 0, 0, 10, 1, kGround);
    // With radius 0.5 the ball starts just touching the ground, so the contact is there within the
    // first few steps.
    GameObject* ball = s.Ball("ball", {0, 0.5f}, 0.5f, kBall);
    auto* log = ball->AddComponent<ContactRecorder>();
    s.Steps(10);
    ASSERT_EQ(log->Count("hit:ground"), 1);
    // Separated while they touch: the open contact must end with a leave event, and the ball must
    // lose its support.
    Physics2D::IgnoreLayerCollision(kGround, kBall);
    s.Steps(30);
    EXPECT_EQ(log->Count("leave:ground"), 1);
    EXPECT_LT(ball->transform().Position().y, 0.0f);
    (void)ground;
}

TEST(LayerMatrix, ChangingAnObjectsLayerIsSeenByTheNextStep) {
    PhysicsScene s;
    // Only kOther is separated from the ground. The ball starts on kBall and is held up until its
    // layer changes.
    Physics2D::IgnoreLayerCollision(kGround, kOther);
    s.Ground("ground", 0, 0, 10, 1, kGround);
    GameObject* ball = s.Ball("ball", {0, 0.5f}, 0.5f, kBall);
    s.Steps(10);
    ball->SetLayer(kOther);
    s.Steps(30);
    EXPECT_LT(ball->transform().Position().y, 0.0f) << "on a separated layer it drops through";
}

TEST(PhysicsSettings, LoadsValidFilesAndRejectsBadOnesWhole) {
    struct Case {
        const char* name;
        const char* json;
        bool ok;
        // Part of the message a rejected file must log; empty for the valid file, where it is not
        // read.
        const char* logFragment;
    };
    const Case cases[] = {
        {"valid", R"({"gravity":[0,-20],"layers":{"Ground":8,"Ball":10},"ignore":[["Ground","Ball"]]})", true, ""},
        {"not JSON", "{gravity:", false, "not valid JSON"},
        {"not an object", "[1,2]", false, "JSON object"},
        {"gravity with one number", R"({"gravity":[1]})", false, "gravity"},
        {"layer out of range", R"({"layers":{"Ground":32}})", false, "0 to 31"},
        {"two names on one layer", R"({"layers":{"Ground":8,"Floor":8}})", false, "share number 8"},
        {"unknown layer in ignore", R"({"layers":{"Ground":8},"ignore":[["Ground","Lava"]]})", false, "unknown layer"},
        {"iterations not whole", R"({"velocityIterations":2.5})", false, "velocityIterations"},
        {"negative friction", R"({"defaultFriction":-1})", false, "defaultFriction"},
    };
    for (const Case& c : cases) {
        PhysicsSettings settings;
        settings.ResetToDefaults();
        // Has to exist before the load, or the message would be logged before anything captures
        // it.
        ScopedLogCapture log;
        EXPECT_EQ(settings.LoadFromJson(c.json, "test.json"), c.ok) << c.name;
        if (c.ok) {
            EXPECT_EQ(settings.gravity.y, -20.0f) << c.name;
            EXPECT_EQ(settings.NameToLayer("Ball"), 10) << c.name;
            EXPECT_TRUE(settings.GetIgnoreLayerCollision(8, 10)) << c.name;
            // The file names the pair once, as Ground and Ball, and it must hold in both orders.
            EXPECT_TRUE(settings.GetIgnoreLayerCollision(10, 8)) << c.name << ": symmetric";
            EXPECT_FALSE(settings.GetIgnoreLayerCollision(8, 8)) << c.name;
        } else {
            EXPECT_TRUE(log.Contains("test.json")) << c.name << ": the log names the file";
            EXPECT_TRUE(log.Contains(c.logFragment)) << c.name;
            EXPECT_EQ(settings.gravity.y, -9.81f) << c.name << ": nothing half-applied";
            // In the unknown layer case "Ground" itself is valid and stands before the bad entry.
            // It must still be unknown afterwards, so nothing may be stored until the whole file
            // has been checked.
            EXPECT_EQ(settings.NameToLayer("Ground"), -1) << c.name;
        }
    }
}

TEST(PhysicsSettings, ShippedLayerFileLoads) {
    PhysicsSettings settings;
    // An assertion, because the checks that follow mean nothing without the loaded layers.
    ASSERT_TRUE(settings.LoadFromFile(std::string(RB_CONTENT_DIR) + "/config/physics_layers.json"));
    EXPECT_EQ(settings.gravity, (Vector2{0, -9.81f}));
    EXPECT_GE(settings.NameToLayer("Ground"), 0);
    // A mask has one bit per layer number: a layer numbered 8 adds 1u << 8 = 256.
    EXPECT_EQ(settings.GetMask({"Ground", "Wall"}),
              (1u << settings.NameToLayer("Ground")) | (1u << settings.NameToLayer("Wall")));
    ScopedLogCapture log;
    // A file that cannot be opened gives false and a log message, not an exception.
    EXPECT_FALSE(settings.LoadFromFile("/nonexistent/physics_layers.json"));
    EXPECT_TRUE(log.Contains("cannot be opened"));
}
