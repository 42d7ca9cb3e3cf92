/*
 * Checks that an object with ResetOnBallRevive goes back to its first position when the level
 * controller raises onRevive. The first and last tests go through the controller's BallDie, while
 * the middle one invokes the event directly. Each runs a frame after placing the object and before
 * disturbing it, so the component has started by the time a revive comes.
 */
#include "game/level/ResetOnBallRevive.h"

#include <gtest/gtest.h>

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "tests/game/level/GamePlayControllerFixture.h"

namespace playtest {
namespace {

GameObject* MakeBox(LevelScene& s, Vector3 at) {
    GameObject* box = s.scene->CreateObject("Box");
    box->SetLayer(Physics2D::NameToLayer("Box"));
    // The position is set before ResetOnBallRevive is added, so the component cannot take the
    // scene's origin for the first position.
    box->transform().SetPosition(at);
    box->AddComponent<Rigidbody2D>();
    box->AddComponent<BoxCollider2D>()->SetSize({1, 1});
    box->AddComponent<ResetOnBallRevive>();
    return box;
}

TEST(ResetOnBallReviveTest, TwoRevivesInARowPutTheBoxBackAtItsFirstPositionBothTimes) {
    LevelScene s;
    GameObject* box = MakeBox(s, {12, 0.5f, 0});
    s.engine.RunFrames(1);
    for (int revive = 0; revive < 2; ++revive) {
        SCOPED_TRACE("revive " + std::to_string(revive + 1));
        // At 6 units a second for half a second the box can get about 3 units, from 12 to near 15.
        // Asking only for more than 13 leaves room for friction.
        box->GetComponent<Rigidbody2D>()->SetVelocity({6, 0});
        s.Run(0.5);
        ASSERT_GT(box->transform().Position().x, 13.0f);
        s.controller->PauseWhenBallDie();
        s.controller->BallDie(false);
        s.engine.RunFrames(1);
        EXPECT_NEAR(box->transform().Position().x, 12.0f, 0.05f);
        // Two more seconds would show any velocity that outlived the reset, and they bring the
        // level back to Playing before the next round kills the ball again.
        s.Run(2.0);
        EXPECT_NEAR(box->transform().Position().x, 12.0f, 0.05f);  // no slide left over
        EXPECT_EQ(s.controller->gameState, GameState::Playing);
    }
}

TEST(ResetOnBallReviveTest, AnObjectMadeBeforeTheLevelControllerStillResets) {
    Engine engine({.deterministic = true});
    Scene& scene = engine.scenes().CreateEmptyActiveScene("Level 1");
    GameObject* early = scene.CreateObject("Platform");
    early->transform().SetPosition({4, 2, 0});
    early->AddComponent<ResetOnBallRevive>();
    // The controller is added after the component, so the component cannot have found it when it
    // was added itself; both exist by the first frame.
    auto* level = scene.CreateObject("GamePlay")->AddComponent<GamePlayController>();
    engine.RunFrames(1);
    early->transform().SetPosition({9, 9, 0});
    level->onRevive.Invoke();
    EXPECT_EQ(early->transform().Position().x, 4.0f);
    EXPECT_EQ(early->transform().Position().y, 2.0f);
    // Exactly one listener: hooking up late must not add the object twice.
    EXPECT_EQ(level->onRevive.Count(), 1u);
}

TEST(ResetOnBallReviveTest, ADestroyedObjectLeavesTheReviveList) {
    LevelScene s;
    GameObject* box = MakeBox(s, {12, 0.5f, 0});
    s.engine.RunFrames(1);
    // The count is compared with itself, since other objects of the level may listen too.
    const size_t before = s.controller->onRevive.Count();
    Destroy(box);
    s.engine.RunFrames(1);
    EXPECT_EQ(s.controller->onRevive.Count(), before - 1);
    s.controller->BallDie(false);
    s.Run(2.0);
    EXPECT_EQ(s.controller->gameState, GameState::Playing);
}

}  // namespace
}  // namespace playtest
