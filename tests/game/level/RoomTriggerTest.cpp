/*
 * Checks the course of a boss arena, from the player's entry to the boss's defeat or the ball's
 * death. MakeArena places the trigger, boss, checkpoint, warning and health bar in a LevelScene
 * and hands the last two, with the boss group, to the level controller. Tests then call OnTrigger
 * directly and let time run: the trigger pauses the level and moves the checkpoint at once, the
 * warning plays, and the boss is called when play resumes. SetBossHealth drives the bar and, at
 * zero, hides the boss group.
 */
#include "game/level/RoomTrigger.h"

#include <gtest/gtest.h>

#include "engine/core/OperationRegistry.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiImage.h"
#include "tests/game/level/GamePlayControllerFixture.h"

namespace playtest {
namespace {

class TestBoss final : public Component {
public:
    int appearances = 0;
    // Starts as Prepare, so a later reading of Playing can only have been recorded by BossAppear.
    GameState stateAtAppearance = GameState::Prepare;
    void BossAppear() {
        ++appearances;
        if (auto* level = GamePlayController::Instance()) stateAtAppearance = level->gameState;
    }
    static void DeclareOperations(OperationRegistry& r) { r.Add<TestBoss>("BossAppear", &TestBoss::BossAppear); }
};

// Plain pointers to objects of the LevelScene given to MakeArena; an Arena must not be used once
// that scene is gone.
struct Arena {
    RoomTrigger* trigger = nullptr;
    TestBoss* boss = nullptr;
    CheckPoint* inside = nullptr;
    GameObject* bossGroup = nullptr;
    CanvasGroup* warning = nullptr;
    UiImage* bar = nullptr;
};

Arena MakeArena(LevelScene& s) {
    Arena a;
    GameObject* go = s.scene->CreateObject("Arena");
    go->transform().SetPosition({20, 1, 0});
    go->AddComponent<CircleCollider2D>()->SetTrigger(true);
    a.trigger = go->AddComponent<RoomTrigger>();
    a.boss = s.scene->CreateObject("Boss")->AddComponent<TestBoss>();
    a.trigger->boss = a.boss->gameObject();
    GameObject* cpObj = s.scene->CreateObject("ArenaCheckPoint");
    cpObj->transform().SetPosition({24, 1, 0});
    a.inside = cpObj->AddComponent<CheckPoint>();
    a.trigger->checkPoint = a.inside;

    a.bossGroup = s.scene->CreateObject("BossGroup");
    // The boss group and the warning both start switched off, so a test that finds them active
    // knows the arena's sequence did it.
    a.bossGroup->SetActive(false);
    // A child of the boss group, so the bar shows and hides with it.
    a.bar = s.scene->CreateObject("BossHp", a.bossGroup)->AddComponent<UiImage>();
    GameObject* warningObj = s.scene->CreateObject("Warning");
    warningObj->SetActive(false);
    a.warning = warningObj->AddComponent<CanvasGroup>();
    s.controller->bossGroup = a.bossGroup;
    s.controller->bossHp = a.bar;
    s.controller->bossWarning = a.warning;
    return a;
}

TEST(RoomTriggerTest, OnlyThePlayerOpensTheArena) {
    LevelScene s;
    Arena a = MakeArena(s);
    for (const char* tag : {"Untagged", "BallWeapon", "Enemy"}) {
        a.trigger->OnTrigger(s.Body(tag, {20, 1, 0}, "Box", tag)->GetComponent<CircleCollider2D>());
    }
    // Waits as long as a full warning takes, so a boss wrongly set off by one of these bodies
    // would have appeared by now.
    s.Run(4.0);
    EXPECT_FALSE(a.trigger->fired());
    EXPECT_EQ(a.boss->appearances, 0);
    EXPECT_EQ(s.controller->gameState, GameState::Playing);
    EXPECT_EQ(s.controller->currentCheckPoint.Get(), s.startCheckPoint);
}

TEST(RoomTriggerTest, TheWarningPausesTheLevelThenTheBossComesInOnce) {
    LevelScene s;
    Arena a = MakeArena(s);
    // The ball is already being steered right, so the None expected below proves that the entry
    // cleared the held direction.
    s.ball->MoveRight(false);
    auto* ballCollider = s.ball->GetComponent<CircleCollider2D>();
    a.trigger->OnTrigger(ballCollider);
    // A second contact before any frame has run; the boss must still come only once.
    a.trigger->OnTrigger(ballCollider);
    EXPECT_EQ(s.controller->gameState, GameState::Pause);
    EXPECT_EQ(s.ball->touchDirection(), MoveDirection::None);
    EXPECT_EQ(s.controller->currentCheckPoint.Get(), a.inside);
    EXPECT_FALSE(a.trigger->GetComponent<CircleCollider2D>()->enabled());

    s.Run(0.5);
    EXPECT_TRUE(a.warning->gameObject()->activeSelf());
    EXPECT_LT(a.warning->alpha, 1.0f);
    EXPECT_EQ(a.boss->appearances, 0);
    // Brings the time since entry to 0.5 + 3.4 = 3.9 seconds, by which the warning must be over.
    s.Run(3.4);
    EXPECT_EQ(a.boss->appearances, 1);
    // The pause has to end before the boss is called, or it would arrive in a level that is still
    // standing still.
    EXPECT_EQ(a.boss->stateAtAppearance, GameState::Playing);
    EXPECT_FALSE(a.warning->gameObject()->activeSelf());
    EXPECT_TRUE(a.bossGroup->activeSelf());

    s.controller->SetBossHealth(0.4f);
    EXPECT_FLOAT_EQ(a.bar->fillAmount(), 0.4f);
    EXPECT_TRUE(a.bossGroup->activeSelf());
    s.controller->SetBossHealth(0.0f);
    EXPECT_FALSE(a.bossGroup->activeSelf());
    EXPECT_EQ(a.boss->appearances, 1);
}

TEST(RoomTriggerTest, ADeathInTheArenaRevivesInsideIt) {
    LevelScene s({.lives = 3});
    Arena a = MakeArena(s);
    a.trigger->OnTrigger(s.ball->GetComponent<CircleCollider2D>());
    // Lets the warning finish first, so the ball dies during play and not during the pause.
    s.Run(4.0);
    s.controller->PauseWhenBallDie();
    s.controller->BallDie(true);
    s.Run(2.0);
    EXPECT_EQ(s.controller->gameState, GameState::Playing);
    // The arena's checkpoint is at x 24 and its trigger at x 20, so the half unit of tolerance
    // still tells the two apart.
    EXPECT_NEAR(s.ballObj->transform().Position().x, 24.0f, 0.5f);
}

}  // namespace
}  // namespace playtest
