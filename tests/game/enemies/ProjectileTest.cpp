/*
 * Calls the projectiles' contact handlers by hand, TriggerEnter with a collider and OnCollide with
 * a filled-in Collision2D, and checks the ball's health and the projectile's own state afterwards.
 * The tests run no frames between contact and check, so an effect has to be there when the handler
 * returns. A bullet is spent by its contact, while a missile stays in the scene and has to
 * remember that it has exploded.
 */
#include <gtest/gtest.h>

#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/ball/BallHealth.h"
#include "game/enemies/Bullet.h"
#include "game/enemies/Missle.h"
#include "tests/game/level/GamePlayControllerFixture.h"

namespace playtest {
namespace {

// Fills in just the object and its collider; the other fields keep their defaults. The lookup asks
// for a circle, so the object passed in needs a CircleCollider2D.
Collision2D Touch(GameObject* other) {
    Collision2D c;
    c.gameObject = other;
    c.collider = other->GetComponent<CircleCollider2D>();
    return c;
}

TEST(ProjectileTest, ABulletHurtsOnlyTheBallAndGoesOnAnyContact) {
    for (const char* tag : {"Player", "Untagged"}) {
        SCOPED_TRACE(tag);
        LevelScene s;
        GameObject* go = s.scene->CreateObject("Bullet");
        auto* bullet = go->AddComponent<Bullet>();
        // This body is not the ball itself, yet with the tag "Player" touching it costs the ball a
        // point: the tag decides, not the object.
        GameObject* other = s.Body("Other", {0, 0, 0}, "Default", tag);
        const int before = s.ball->health->currentHp;
        bullet->TriggerEnter(other->GetComponent<CircleCollider2D>());
        // Measured against the value before the hit, so the test does not depend on how much
        // health the ball starts with.
        EXPECT_EQ(s.ball->health->currentHp, before - (std::string(tag) == "Player" ? 1 : 0));
        EXPECT_FALSE(go->activeSelf());
    }
}

struct MissileSetup {
    Missle* missile = nullptr;
    GameObject* go = nullptr;
    CircleCollider2D* circle = nullptr;
    SpriteRenderer* picture = nullptr;
};

MissileSetup MakeMissile(LevelScene& s) {
    MissileSetup m;
    m.go = s.scene->CreateObject("Missile");
    m.go->transform().SetPosition({20, 5, 0});
    m.circle = m.go->AddComponent<CircleCollider2D>();
    m.picture = m.go->AddComponent<SpriteRenderer>();
    // Added last, when the collider and the renderer already stand on the same object.
    m.missile = m.go->AddComponent<Missle>();
    m.missile->spriteRender = m.picture;
    return m;
}

TEST(ProjectileTest, AMissileExplodesOnceAndALandedOneHurtsNoMore) {
    LevelScene s;
    MissileSetup m = MakeMissile(s);
    GameObject* ground = s.Body("Ground", {20, 4, 0}, "Ground");
    m.missile->OnCollide(Touch(ground));
    EXPECT_TRUE(m.missile->exploded());
    EXPECT_FALSE(m.picture->enabled());
    EXPECT_FALSE(m.circle->enabled()) << "a landed missile keeps no solid part";
    // The ball rolls over the spot afterwards.
    const int before = s.ball->health->currentHp;
    // The ball is brought in through both handlers, since an exploded missile has to ignore it on
    // either path.
    m.missile->OnCollide(Touch(s.ballObj));
    m.missile->TriggerEnter(s.ballObj->GetComponent<CircleCollider2D>());
    EXPECT_EQ(s.ball->health->currentHp, before);
}

TEST(ProjectileTest, AnotherProjectileSetsOffNoMissile) {
    enum class Path { Trigger, Collision };
    for (Path path : {Path::Trigger, Path::Collision}) {
        SCOPED_TRACE(path == Path::Trigger ? "trigger" : "collision");
        LevelScene s({.withBall = false});
        MissileSetup m = MakeMissile(s);
        GameObject* bullet = s.Body("Shot", {20, 5, 0}, "Bullet", "Bullet");
        // Each path gets a missile of its own, because the trigger path changes the collider and
        // would spoil the check for the other.
        if (path == Path::Trigger) m.missile->TriggerEnter(bullet->GetComponent<CircleCollider2D>());
        else m.missile->OnCollide(Touch(bullet));
        EXPECT_FALSE(m.missile->exploded());
        EXPECT_TRUE(m.picture->enabled());
        EXPECT_EQ(m.circle->enabled(), path == Path::Collision) << "only the trigger path drops the collider";
    }
}

}  // namespace
}  // namespace playtest
