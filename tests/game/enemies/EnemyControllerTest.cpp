/*
 * Takes an enemy's hit points down through direct Damage calls and checks which contacts count,
 * when death sets in and how the enemy then gives way to its death effect. Each case builds a
 * fresh scene without a ball, so the colliders passed in by hand are what hits the enemy. One
 * frame runs after the fields are filled in and before the first hit or death, so the enemy starts
 * up with them already in place.
 */
#include "game/enemies/EnemyController.h"

#include <gtest/gtest.h>

#include "tests/game/enemies/EnemyTestSupport.h"

namespace playtest {
namespace {

TEST(EnemyControllerTest, OnlyTheStompAreaFromAboveTakesOneHitPointAStep) {
    struct Case {
        const char* name;
        const char* tag;
        // The height limit includes the strip itself: 1.0 still costs a point, 0.6 costs none.
        float weaponY;   // the health strip is at y 1
        int stompsInOneStep;
        int hpLeft;
    } cases[] = {
        {"stomp from above", "BallWeapon", 1.4f, 1, 2},
        {"stomp level with the strip", "BallWeapon", 1.0f, 1, 2},
        {"two stomps in one step", "BallWeapon", 1.4f, 2, 2},
        {"the ball's body", "Player", 1.4f, 1, 3},
        {"stomp area swept past from the side", "BallWeapon", 0.6f, 1, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LevelScene s({.withBall = false});
        auto e = MakeEnemy<EnemyController>(s, {0, 0, 0}, "enemy_slime", 3);
        s.engine.RunFrames(1);
        Collider2D* weapon = Stomper(s, {0, c.weaponY, 0}, c.tag);
        // No frame runs between these calls, so both fall in the same physics step: the third case
        // goes from 3 to 2, not to 1.
        for (int i = 0; i < c.stompsInOneStep; ++i) e.enemy->Damage(weapon);
        EXPECT_EQ(e.enemy->currentHp, c.hpLeft);
    }
}

TEST(EnemyControllerTest, DiesOnTheLastStompAndIgnoresStompsAfter) {
    LevelScene s({.withBall = false});
    auto e = MakeEnemy<EnemyController>(s, {0, 0, 0}, "enemy_slime", 3);
    s.engine.RunFrames(1);
    Collider2D* weapon = Stomper(s, {0, 1.5f, 0});
    // One stomp more than the enemy has hit points: they go 3, 2, 1, 0, and the fourth must leave
    // 0, not -1.
    for (int stomp = 1; stomp <= 4; ++stomp) {
        e.enemy->Damage(weapon);
        s.engine.RunFrames(2);  // a new physics step for each stomp
        EXPECT_EQ(e.enemy->isDie, stomp >= 3) << "after stomp " << stomp;
    }
    EXPECT_EQ(e.enemy->currentHp, 0);
    EXPECT_FALSE(e.health->activeSelf());
    EXPECT_FALSE(e.attack->activeSelf());
}

TEST(EnemyControllerTest, ADeathWithoutItsAnimationStillEndsInTheDeathEffect) {
    struct Case {
        const char* name;
        const char* die;
        double secondsToRemains;  // 0: at once
    } cases[] = {
        {"no death animation named", "", 0},
        {"a name the skeleton lacks", "explode", 0},
        {"the skeleton's own death", "die", 2.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LevelScene s({.withBall = false});
        auto e = MakeEnemy<EnemyController>(s, {0, 0, 0});
        ASSERT_TRUE(e.anim->valid());
        e.enemy->die = c.die;
        s.engine.RunFrames(1);
        e.enemy->Die();
        // With nothing to play, the effect must already be showing when Die returns, so those
        // cases run no frame.
        if (c.secondsToRemains > 0) {
            EXPECT_TRUE(e.anim->gameObject()->activeSelf()) << "the death plays first";
            s.Run(c.secondsToRemains);
        }
        EXPECT_FALSE(e.anim->gameObject()->activeSelf());
        EXPECT_TRUE(e.dieEffect->activeSelf());
    }
}

}  // namespace
}  // namespace playtest
