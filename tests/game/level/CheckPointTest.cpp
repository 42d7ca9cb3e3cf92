/*
 * Checks how a check point becomes the place of revival: a body enters its trigger area, the point
 * tells the level's controller, and then it disarms itself. Two tests let physics bring a body
 * into the area, while others call TriggerEnter directly, where the way in does not matter or the
 * area is already off.
 */
#include "game/level/CheckPoint.h"

#include <gtest/gtest.h>

#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "tests/game/level/GamePlayControllerFixture.h"

namespace playtest {
namespace {

// The trigger circle is complete before the CheckPoint is added beside it. With a radius of 1 the
// area reaches one unit to each side of `at`.
CheckPoint* MakeCheckPoint(LevelScene& s, Vector3 at) {
    GameObject* go = s.scene->CreateObject("CheckPoint");
    go->SetLayer(Physics2D::NameToLayer("Trigger"));
    go->transform().SetPosition(at);
    auto* area = go->AddComponent<CircleCollider2D>();
    area->SetTrigger(true);
    area->SetRadius(1.0f);
    return go->AddComponent<CheckPoint>();
}

TEST(CheckPointTest, ABodyThatIsNotThePlayerLeavesItArmed) {
    LevelScene s;
    CheckPoint* cp = MakeCheckPoint(s, {6, 0.5f, 0});
    GameObject* box = s.scene->CreateObject("Box");
    box->SetLayer(Physics2D::NameToLayer("Box"));
    // Starts clear of the area, whose top is at 0.5 + 1 = 1.5, and falls into it during the run.
    box->transform().SetPosition({6, 3, 0});
    box->AddComponent<Rigidbody2D>();
    box->AddComponent<CircleCollider2D>()->SetRadius(0.4f);
    s.Run(1.5);
    EXPECT_FALSE(cp->reached());
    EXPECT_TRUE(cp->GetComponent<CircleCollider2D>()->enabled());
    EXPECT_EQ(s.controller->currentCheckPoint.Get(), s.startCheckPoint);
}

TEST(CheckPointTest, TheBallRollingThroughSetsItOnceAndSwitchesTheAreaOff) {
    LevelScene s;
    CheckPoint* cp = MakeCheckPoint(s, {3, 0.5f, 0});
    GameObject* off = s.scene->CreateObject("FlagOff", cp->gameObject());
    GameObject* on = s.scene->CreateObject("FlagOn", cp->gameObject());
    // Starts hidden, so finding it active later proves that the point switched the flags.
    on->SetActive(false);
    cp->flagOff = off;
    cp->flagOn = on;
    s.controller->TouchMoveRight(false);
    s.Run(2.0);
    ASSERT_TRUE(cp->reached());
    EXPECT_EQ(s.controller->currentCheckPoint.Get(), cp);
    EXPECT_FALSE(cp->GetComponent<CircleCollider2D>()->enabled());
    EXPECT_FALSE(off->activeSelf()) << "the flag is raised";
    EXPECT_TRUE(on->activeSelf());

    // A later point (a boss arena) takes over; entering the first one again changes nothing.
    s.controller->SetCheckPoint(s.startCheckPoint, false);
    // Called by hand because the area is switched off and physics would no longer report the ball.
    // The point was reached before, so it must not take the revive place back.
    cp->TriggerEnter(s.ball->GetComponent<CircleCollider2D>());
    EXPECT_EQ(s.controller->currentCheckPoint.Get(), s.startCheckPoint);
}

TEST(CheckPointTest, WithoutAnimationItStillBecomesTheRevivePoint) {
    LevelScene s;
    CheckPoint* cp = MakeCheckPoint(s, {0, 0, 0});
    cp->check = "check";  // no animation set
    GameObject* effect = s.scene->CreateObject("ReviveFx");
    // Off at first, so the last check shows that it was switched on.
    effect->SetActive(false);
    cp->reviveEffect = effect;
    cp->TriggerEnter(s.ball->GetComponent<CircleCollider2D>());
    EXPECT_EQ(s.controller->currentCheckPoint.Get(), cp);
    cp->ShowEffect();
    EXPECT_TRUE(effect->activeSelf());
}

}  // namespace
}  // namespace playtest
