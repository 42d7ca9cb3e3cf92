/*
 * Checks that a gate opens for the ball alone, does so once, and ends the level with a recorded
 * win and a return to the menu. MakeGate builds the gate and its target in a LevelScene. Two tests
 * pass colliders straight to Open, while the last lets the ball roll into the area and reach Open
 * through an ObjectTrigger.
 */
#include "game/objects/ExitGate.h"

#include <gtest/gtest.h>

#include "engine/physics/CircleCollider2D.h"
#include "game/level/ObjectTrigger.h"
#include "tests/game/level/GamePlayControllerFixture.h"

namespace playtest {
namespace {

struct GateSetup {
    Gate* gate = nullptr;
    CircleCollider2D* area = nullptr;
    GameObject* target = nullptr;
};

GateSetup MakeGate(LevelScene& s, Vector3 at) {
    GateSetup g;
    GameObject* go = s.scene->CreateObject("Gate");
    go->SetLayer(Physics2D::NameToLayer("Trigger"));
    go->transform().SetPosition(at);
    g.area = go->AddComponent<CircleCollider2D>();
    g.area->SetTrigger(true);
    g.area->SetRadius(1.0f);
    g.target = s.scene->CreateObject("Target");
    // The target stands off the gate's centre, so the ball's end position shows where it was
    // taken: for a gate at x 10 the target is at 10.5, and a tolerance of 0.05 tells the two
    // apart.
    g.target->transform().SetPosition(at + Vector3{0.5f, 1, 0});
    g.gate = go->AddComponent<Gate>();
    g.gate->target = g.target;
    g.gate->ballLayer = 1u << Physics2D::NameToLayer("Ball");
    return g;
}

TEST(ExitGateTest, AnythingButTheBallChangesNothing) {
    LevelScene s({.level = 5, .frontier = 5});
    GateSetup g = MakeGate(s, {10, 1, 0});
    for (const char* layer : {"Character", "Box", "BallArea"}) {
        g.gate->Open(s.Body(layer, {10, 1, 0}, layer, "Player")->GetComponent<CircleCollider2D>());
    }
    // Three seconds, as long as the winning test runs, so that a delayed win would show up here as
    // well.
    s.Run(3.0);
    EXPECT_FALSE(g.gate->opened());
    EXPECT_TRUE(g.area->enabled());
    EXPECT_EQ(s.controller->gameState, GameState::Playing);
    EXPECT_FALSE(s.data->GetLastLevelData());
}

TEST(ExitGateTest, TheBallEnteringTwiceWinsOnce) {
    LevelScene s({.level = 5, .frontier = 5});
    GateSetup g = MakeGate(s, {10, 1, 0});
    auto* ballCollider = s.ball->GetComponent<CircleCollider2D>();
    g.gate->Open(ballCollider);
    g.gate->Open(ballCollider);
    EXPECT_TRUE(g.gate->opened());
    EXPECT_FALSE(g.area->enabled());
    s.Run(3.0);
    EXPECT_EQ(s.menuLoads, 1);
    auto last = s.data->GetLastLevelData();
    // An assertion that stops the test, because the next line dereferences the value.
    ASSERT_TRUE(last);
    EXPECT_EQ(last->result, GameResult::Win);
    EXPECT_NEAR(s.ballObj->transform().Position().x, g.target->transform().Position().x, 0.05f);
}

TEST(ExitGateTest, TheBallRollingInThroughTheRelayWinsTheLevel) {
    LevelScene s({.level = 5, .frontier = 5});
    GateSetup g = MakeGate(s, {3, 1, 0});
    auto* relay = g.gate->gameObject()->AddComponent<ObjectTrigger>();
    // The method is named by a string, so renaming Open still compiles and only fails when the
    // relay is run.
    relay->triggerEnter2DEvent.AddCall(g.gate->gameObject(), "Open");
    s.controller->TouchMoveRight(false);
    s.Run(4.0);
    EXPECT_TRUE(g.gate->opened());
    EXPECT_EQ(s.menuLoads, 1);
}

}  // namespace
}  // namespace playtest
