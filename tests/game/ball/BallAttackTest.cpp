/*
 * Checks the stomp, which replaces the ball's velocity with the attack force and slows the game
 * for a while, and the magnet's glow, which follows a count of coins in flight. Most stomp tests
 * call the attack directly with an enemy's collider; one lets the ball fall so that physics makes
 * the call. The time scale is shared by the scenes, so a slow-down has to end even when its ball
 * is gone.
 */
#include <gtest/gtest.h>

#include "BallFixture.h"
#include "engine/physics/BoxCollider2D.h"

using namespace balltest;

namespace {

// Returns the collider and not the object, because that is what OnAttackEnemy takes.
Collider2D* EnemyAt(BallScene& s, Vector2 at) {
    GameObject* enemy = s.scene->CreateObject("Enemy");
    enemy->SetLayer(Physics2D::NameToLayer("Character"));
    enemy->transform().SetPosition({at.x, at.y, 0});
    auto* area = enemy->AddComponent<BoxCollider2D>();
    area->SetSize({0.8f, 0.6f});
    area->SetTrigger(true);
    return area;
}

}  // namespace

TEST(BallAttack, OnlyABallLevelWithOrAboveTheEnemyStomps) {
    struct Case {
        float enemyAboveBy;  // units, enemy centre minus ball centre
        bool bounces;
    };
    // The limit is the ball's own height: an enemy 0.01 above it is not stomped, one exactly level
    // is.
    for (Case c : {Case{0.3f, false}, Case{0.01f, false}, Case{0.0f, true}, Case{-0.6f, true}}) {
        SCOPED_TRACE(testing::Message() << "enemy above by " << c.enemyAboveBy);
        BallScene s;
        s.MakeBall({0, 5});
        s.engine.RunFrames(1);
        s.body->SetVelocity({1.0f, -3.0f});
        // Read after the frame has run, since the ball may have moved from where it was made; the
        // 0.01 case needs the exact height.
        const Vector3 p = s.position();
        s.controller->attack->OnAttackEnemy(EnemyAt(s, {p.x + 0.3f, p.y + c.enemyAboveBy}));
        if (c.bounces) {
            EXPECT_EQ(s.velocity().x, s.controller->attack->attackForce.x);
            EXPECT_EQ(s.velocity().y, s.controller->attack->attackForce.y);
            EXPECT_FLOAT_EQ(Time::timeScale(), s.controller->attack->timeScale);
        } else {
            // No frame runs between setting the velocity and this check, so gravity cannot have
            // changed the -3.
            EXPECT_FLOAT_EQ(s.velocity().y, -3.0f);
            EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
        }
        Time::SetTimeScale(1);
    }
}

TEST(BallAttack, FallingOntoAnEnemyThroughTheAttackAreaBounces) {
    BallScene s;
    s.MakeBall({0, 2.0f});
    EnemyAt(s, {0, 0});
    bool bounced = false;
    // Stops at the first frame that shows the slow-down, while the bounce still carries the ball
    // upward.
    for (int i = 0; i < BallScene::Frames(1.0) && !bounced; ++i) {
        s.engine.RunFrames(1);
        bounced = s.controller->attack->slowingDown();
    }
    ASSERT_TRUE(bounced) << "the attack area's enter reached the stomp";
    EXPECT_GT(s.velocity().y, 0.0f);
}

TEST(BallAttack, ASecondStompRestartsTheSlowDown) {
    BallScene s;
    s.MakeBall({0, 5});
    s.engine.RunFrames(1);
    BallAttack& attack = *s.controller->attack;
    attack.pauseDuration = 0.1f;
    const Vector3 p = s.position();
    Collider2D* enemy = EnemyAt(s, {p.x, p.y - 0.5f});
    const double start = Time::unscaledTime();
    attack.OnAttackEnemy(enemy);
    double secondAt = -1, restoredAt = -1;
    for (int i = 0; i < 30 && restoredAt < 0; ++i) {
        s.engine.RunFrames(1);
        // The small slack keeps rounding from pushing the second stomp a frame later than 0.05 s.
        if (secondAt < 0 && Time::unscaledTime() - start >= 0.05 - 1e-6) {
            secondAt = Time::unscaledTime() - start;
            attack.OnAttackEnemy(enemy);
        }
        if (Time::timeScale() == 1.0f) restoredAt = Time::unscaledTime() - start;
    }
    EXPECT_NEAR(secondAt, 0.05, 1.0 / 60.0);
    // The second stomp at 0.05 s starts the 0.1 s again, so full speed is due at 0.15 s; a timer
    // that was not restarted would end at 0.10 s and miss the tolerance of one frame.
    EXPECT_NEAR(restoredAt, secondAt + 0.1, 1.0 / 60.0 + 1e-6) << "not at 0.1 s after the first stomp";
}

TEST(BallAttack, TheEndOfTheSlowDownRestoresFullSpeedWhateverSetItMeanwhile) {
    BallScene s;
    s.MakeBall({0, 5});
    s.engine.RunFrames(1);
    s.controller->attack->OnAttackEnemy(EnemyAt(s, {0, 4}));
    // Something else sets the scale during the slow-down; the end must still write 1, neither
    // keeping this 0.5 nor skipping the restore.
    Time::SetTimeScale(0.5f);
    s.Run(0.3);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
}

TEST(BallAttack, ABallRemovedDuringTheSlowDownLeavesNoSlowMotion) {
    BallScene s;
    s.MakeBall({0, 5});
    s.engine.RunFrames(1);
    s.controller->attack->OnAttackEnemy(EnemyAt(s, {0, 4}));
    // Without this the last check could pass simply because the game was never slowed.
    ASSERT_LT(Time::timeScale(), 1.0f);
    Destroy(s.ball);
    s.engine.RunFrames(2);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
}

TEST(BallMagnetic, TheGlowLastsWhileAnyCoinIsOnItsWay) {
    BallScene s;
    s.MakeBall({0, 5});
    s.engine.RunFrames(1);
    GameObject* area = s.ball->Find(BallPrefab::kMagnet);
    GameObject* glow = s.ball->Find(BallPrefab::kMagnetEffect);
    EXPECT_FALSE(area->activeSelf());
    s.controller->ActiveMagnet(true);
    EXPECT_TRUE(area->activeSelf());

    struct Step {
        bool starts;  // a coin starts flying (else one arrives)
        bool glowAfter;
    };
    // The count behind these steps runs 1, 2, 3, 2, 1, 0, 0, 1, 0. The seventh step is an arrival
    // with nothing in flight and must stay at 0: at -1, the next start would only reach 0 and the
    // glow would stay off.
    const Step steps[] = {{true, true}, {true, true}, {true, true}, {false, true}, {false, true}, {false, false},
                          // an arrival reported twice must not break the next flight
                          {false, false}, {true, true}, {false, false}};
    int i = 0;
    for (Step st : steps) {
        if (st.starts) s.controller->CollectingCoin();
        else s.controller->Collected();
        EXPECT_EQ(glow->activeSelf(), st.glowAfter) << "step " << i;
        ++i;
    }
    EXPECT_EQ(s.controller->magnetic->coinCollectCount(), 0);
    s.controller->ActiveMagnet(false);
    EXPECT_FALSE(area->activeSelf());
}
