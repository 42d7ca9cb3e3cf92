/*
 * Builds enemies by hand, object by object, and checks how they patrol, blow up, hang on their
 * silk and shoot. The Make helpers create the objects, wire the references and set the tuning
 * fields before the test runs its frames; the test then adjusts what its case needs, steps time
 * and reads positions, states or counters. Scenes come from LevelScene, except for one cannon case
 * that runs in a bare engine with no level controller. A table's cases each get a new scene, so no
 * state passes from one to the next.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/LineRenderer.h"
#include "game/enemies/CanonFire.h"
#include "game/enemies/E1.h"
#include "game/enemies/E2.h"
#include "game/enemies/E5.h"
#include "game/services/SimpleAudio.h"
#include "tests/game/enemies/EnemyTestSupport.h"

namespace playtest {
namespace {

struct Patrol {
    EnemySetup<E1> e;
    GameObject* body = nullptr;
    GameObject* left = nullptr;
    GameObject* right = nullptr;
};

// Puts the enemy at x with its physics on a child body, which is the object the tests watch. leftX
// may be greater than rightX; nothing here sorts them.
template <class T = E1>
Patrol MakePatrol(LevelScene& s, float x, MoveDirection dir, float leftX, float rightX) {
    Patrol p;
    p.left = s.scene->CreateObject("Left");
    // The markers have no parent, so they stay put while the enemy moves.
    p.left->transform().SetPosition({leftX, 0, 0});
    p.right = s.scene->CreateObject("Right");
    p.right->transform().SetPosition({rightX, 0, 0});
    auto e = MakeEnemy<T>(s, {x, 0, 0});
    p.body = s.scene->CreateObject("Body", e.enemy->gameObject());
    // With a radius of 0.42 the circle starts with its lowest point at y 0.03, just above 0.
    p.body->transform().SetPosition({x, 0.45f, 0});
    auto* rb = p.body->AddComponent<Rigidbody2D>();
    p.body->AddComponent<CircleCollider2D>()->SetRadius(0.42f);
    e.enemy->rigidBody = rb;
    e.enemy->icon = p.body;
    e.enemy->left = p.left;
    e.enemy->right = p.right;
    e.enemy->_moveDirection = dir;
    e.enemy->idleDuration = 0.5f;
    // The setup of another enemy type does not fit in Patrol, so e is left unset for it and only
    // the body and markers can be used.
    if constexpr (std::is_same_v<T, E1>) p.e = e;
    return p;
}

TEST(CommonEnemiesTest, APatrolRollsBetweenItsMarkersWhicheverWayTheyWerePlaced) {
    // The markers stand at 3 and -3, so a limit of 4 leaves one unit for overshoot. With no
    // direction the body must stay within 0.05 of its start.
    struct Case {
        const char* name;
        MoveDirection start;
        float leftX, rightX;
        float minX, maxX;  // where the body is seen during 6 s
    } cases[] = {
        {"starting left", MoveDirection::Left, -3, 3, -4, 4},
        {"markers swapped", MoveDirection::Left, 3, -3, -4, 4},
        {"no direction", MoveDirection::None, -3, 3, -0.05f, 0.05f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LevelScene s({.withBall = false});
        Patrol p = MakePatrol(s, 0, c.start, c.leftX, c.rightX);
        // Both begin at the body's own starting x, so a body that never moves leaves them at 0.
        float lo = 0, hi = 0;
        for (int f = 0; f < 360; ++f) {
            s.engine.RunFrames(1);
            const float x = p.body->transform().Position().x;
            lo = std::min(lo, x);
            hi = std::max(hi, x);
        }
        EXPECT_GE(lo, c.minX);
        EXPECT_LE(hi, c.maxX);
        // The limits alone would pass for a body that stood still, so a moving case must also get
        // beyond 2 units on both sides.
        if (c.start != MoveDirection::None) {
            EXPECT_LT(lo, -2.0f) << "reached the left end";
            EXPECT_GT(hi, 2.0f) << "came back to the right end";
        }
    }
}

TEST(CommonEnemiesTest, APatrolAlreadyPastItsMarkerPausesThenTurns) {
    LevelScene s({.withBall = false});
    // The body starts at 0 with its left marker at 1, so it is past its end before the first step.
    // It stops at once, and after the 0.5 s pause, which ends inside the 0.6 s run, it heads for
    // the marker at 6.
    Patrol p = MakePatrol(s, 0, MoveDirection::Left, 1, 6);
    s.engine.RunFrames(2);
    EXPECT_EQ(p.e.enemy->_moveDirection, MoveDirection::None);
    s.Run(0.6);
    EXPECT_EQ(p.e.enemy->_moveDirection, MoveDirection::Right);
}

struct Bomb {
    E2* e = nullptr;
    GameObject* blast = nullptr;
};

// The root stays at the origin and the body stands at (10, 0.5), so the cases place the ball
// relative to the body. The health object lands one unit higher, at y 1.5, and the trigger
// distance is 2.
Bomb MakeBomb(LevelScene& s) {
    Bomb b;
    GameObject* root = s.scene->CreateObject("Bomb");
    b.e = root->AddComponent<E2>();
    GameObject* body = s.scene->CreateObject("Body", root);
    body->transform().SetPosition({10, 0.5f, 0});
    b.e->rigidBody = body->AddComponent<Rigidbody2D>();
    // Kinematic, so gravity does not pull it away from the place the cases measure from.
    b.e->rigidBody.Get()->SetKinematic(true);
    b.e->icon = body;
    GameObject* health = s.scene->CreateObject("Health", body);
    health->transform().SetLocalPosition({0, 1, 0});
    b.e->health = health;
    b.blast = s.scene->CreateObject("Blast", body);
    b.e->damageExplode = b.blast;
    b.e->distanceExploding = 2;
    return b;
}

TEST(CommonEnemiesTest, ABombGoesOffForABallAtItsHeightOrBelowNotAbove) {
    // The third ball is about 1.71 units from the body, within the distance of 2, but at y 2.2 it
    // is over the health object at 1.5, so height alone rules it out. The last is level with the
    // body but 3 units away, so there it is distance alone.
    struct Case {
        const char* name;
        Vector3 ball;
        bool explodes;
    } cases[] = {
        {"beside it", {11.5f, 0.5f, 0}, true},
        {"below its top", {10.5f, 1.2f, 0}, true},
        {"above its top", {10.2f, 2.2f, 0}, false},
        {"too far", {13.0f, 0.5f, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LevelScene s;
        Bomb b = MakeBomb(s);
        s.ballObj->GetComponent<Rigidbody2D>()->SetKinematic(true);
        s.ballObj->transform().SetPosition(c.ball);
        s.engine.RunFrames(3);
        EXPECT_EQ(b.e->exploding(), c.explodes);
    }
}

TEST(CommonEnemiesTest, ABombWithoutAHitEffectStillEndsItsBlast) {
    LevelScene s;
    // MakeBomb sets no hit effect, so the blast has to end without one to wait for. The margins
    // added to the two times below put each check just past the change it looks for.
    Bomb b = MakeBomb(s);
    s.ballObj->GetComponent<Rigidbody2D>()->SetKinematic(true);
    s.ballObj->transform().SetPosition({11, 0.5f, 0});
    s.engine.RunFrames(3);
    ASSERT_TRUE(b.e->exploding());
    EXPECT_FALSE(b.blast->activeSelf()) << "the fuse burns first";
    s.Run(E2::kFuseSeconds + 0.05);
    EXPECT_TRUE(b.blast->activeSelf());
    s.Run(E2::kBlastSeconds + 0.1);
    EXPECT_FALSE(b.blast->activeSelf());
}

TEST(CommonEnemiesTest, ASpiderWhoseSoundSitsOnItNeverVanishesWithTheSound) {
    LevelScene s({.withBall = false});
    auto e = MakeEnemy<E5>(s, {0, 5, 0}, "enemy_spider");
    GameObject* top = s.scene->CreateObject("Top", e.enemy->gameObject());
    GameObject* down = s.scene->CreateObject("Down", e.enemy->gameObject());
    down->transform().SetLocalPosition({0, -3, 0});
    GameObject* body = s.scene->CreateObject("Body", e.enemy->gameObject());
    // The sound sits on the enemy's own root, so switching off the sound's object would take the
    // whole spider with it.
    e.enemy->gameObject()->AddComponent<AudioSource>();
    e.enemy->audio = e.enemy->gameObject()->AddComponent<SimpleAudio>();
    e.enemy->silk = e.enemy->gameObject()->AddComponent<LineRenderer>();
    e.enemy->top = top;
    e.enemy->down = down;
    e.enemy->icon = body;
    e.enemy->moving = true;
    e.enemy->idleDuration = 0.2f;
    e.enemy->moveSpeed = 6;
    // The ends are at y 5 and y 2, so a leg is 3 units, or 0.5 s at speed 6; two legs and two
    // pauses of 0.2 s take 1.4 s.
    s.Run(1.5);  // two legs and their stops
    EXPECT_TRUE(e.enemy->gameObject()->activeSelf());
    EXPECT_TRUE(body->activeInHierarchy());
    // The second point of the silk has to stay at the body's height wherever the body has got to.
    EXPECT_NEAR(e.enemy->silk.Get()->GetPosition(1).y, body->transform().Position().y, 1e-4f);
}

TEST(CommonEnemiesTest, ASpiderThatDoesNotMoveStaysAndNeverIdles) {
    LevelScene s({.withBall = false});
    auto e = MakeEnemy<E5>(s, {0, 5, 0}, "enemy_spider");
    GameObject* body = s.scene->CreateObject("Body", e.enemy->gameObject());
    e.enemy->icon = body;
    // Both ends are the body itself, so there is no distance to travel either.
    e.enemy->top = e.enemy->down = body;
    s.Run(2);
    EXPECT_EQ(body->transform().Position().y, 5.0f);
    EXPECT_EQ(e.anim->CurrentAnimationName(), "");
}

struct Cannon {
    CanonFire* cannon = nullptr;
    SkeletonAnimation* anim = nullptr;
};

// Takes a plain Scene, so the cannon can be built with or without a level around it. A shot is a
// bare object, because the tests count shots and not hits.
Cannon MakeCannon(Scene& scene, float attackDelay) {
    Cannon c;
    GameObject* root = scene.CreateObject("Cannon");
    c.cannon = root->AddComponent<CanonFire>();
    GameObject* body = scene.CreateObject("Anim", root);
    c.anim = body->AddComponent<SkeletonAnimation>("enemy_turret");
    GameObject* points = scene.CreateObject("Points", root);
    scene.CreateObject("Muzzle", points);
    scene.CreateObject("End", points)->transform().SetPosition({-50, 0, 0});
    c.cannon->anim = c.anim;
    c.cannon->pointParent = points;
    c.cannon->hideInInvisible = false;
    c.cannon->attackDelay = attackDelay;
    c.cannon->bulletSpeed = 10;
    c.cannon->bullet = EffectTemplate([](Scene& s) { return s.CreateObject("Shot"); });
    return c;
}

TEST(CommonEnemiesTest, ACannonFiresEveryCycleWithOrWithoutALevelAndHowEverShortItsDelay) {
    struct Case {
        const char* name;
        bool withLevel;
        float attackDelay;  // s; the attack animation is longer than the short one
    } cases[] = {
        {"in a level", true, 1.0f},
        {"without a level controller", false, 1.0f},
        {"a delay shorter than the animation", true, 0.1f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine engine{{.deterministic = true}};
        // Owns the scene and the engine that the raw pointers below aim at, so it has to live
        // until the case ends.
        std::unique_ptr<LevelScene> level;
        Scene* scene = nullptr;
        Engine* run = nullptr;
        if (c.withLevel) {
            level = std::make_unique<LevelScene>(LevelOptions{.withBall = false});
            scene = level->scene;
            run = &level->engine;
        } else {
            scene = &engine.scenes().CreateEmptyActiveScene("Preview");
            run = &engine;
        }
        Cannon k = MakeCannon(*scene, c.attackDelay);
        run->RunFrames(4 * 60);
        EXPECT_GE(k.cannon->shotsFired(), 2);
    }
}

TEST(CommonEnemiesTest, ACannonStopsOnceTheLevelEnds) {
    LevelScene s({.withBall = false});
    Cannon k = MakeCannon(*s.scene, 0.5f);
    s.Run(2);
    const int fired = k.cannon->shotsFired();
    // Makes sure the cannon was firing before the level ends; otherwise one that never fires would
    // pass.
    ASSERT_GT(fired, 0);
    s.controller->gameState = GameState::End;
    s.Run(3);
    EXPECT_LE(k.cannon->shotsFired(), fired + 1) << "at most the shot already under way";
}

}  // namespace
}  // namespace playtest
