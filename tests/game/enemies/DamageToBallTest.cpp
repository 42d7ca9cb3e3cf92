/*
 * Checks whom a hazard hurts and whether a death it causes costs a life. The first test calls the
 * hazard's entry points directly with a hand-made contact and reads the ball's health; the second
 * kills the ball, waits for its return and reads the life count.
 */
#include "game/enemies/DamageToBall.h"

#include <gtest/gtest.h>

#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collision2D.h"
#include "game/ball/BallHealth.h"
#include "tests/game/level/GamePlayControllerFixture.h"

namespace playtest {
namespace {

TEST(DamageToBallTest, OnlyThePlayerIsHurtUnlessForced) {
    // Trigger and Collision carry the object that touched the hazard, whose tag decides; Force has
    // no contact to look at.
    enum class Path { Trigger, Collision, Force };
    struct Case {
        const char* name;
        Path path;
        const char* tag;
        bool hurt;
    } cases[] = {
        {"trigger by the player", Path::Trigger, "Player", true},
        {"trigger by a box", Path::Trigger, "Untagged", false},
        {"trigger by the stomp area", Path::Trigger, "BallWeapon", false},
        {"touch by the player", Path::Collision, "Player", true},
        {"touch by an enemy", Path::Collision, "Enemy", false},
        {"forced, from far away", Path::Force, "Untagged", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LevelScene s;
        GameObject* hazard = s.scene->CreateObject("Spikes");
        // Thirty units from the other body, so the two do not touch and the damage comes from the
        // direct call below.
        hazard->transform().SetPosition({30, 0, 0});
        auto* damage = hazard->AddComponent<DamageToBall>();
        damage->SetDamage(2);
        GameObject* other = s.Body("Other", {0, 0, 0}, "Default", c.tag);
        Collision2D contact;
        contact.gameObject = other;
        contact.collider = other->GetComponent<CircleCollider2D>();
        const int before = s.ball->health->currentHp;
        if (c.path == Path::Trigger) damage->TriggerEnter(contact.collider);
        if (c.path == Path::Collision) damage->OnCollide(contact);
        if (c.path == Path::Force) damage->ForceDamageToBall();
        EXPECT_EQ(s.ball->health->currentHp, c.hurt ? before - 2 : before);
    }
}

TEST(DamageToBallTest, TheLifeRuleOfTheHazardDecidesWhetherTheDeathCostsALife) {
    for (bool costsLife : {true, false}) {
        SCOPED_TRACE(costsLife ? "costs a life" : "free death");
        LevelScene s({.lives = 3});
        GameObject* hazard = s.scene->CreateObject("Water");
        auto* damage = hazard->AddComponent<DamageToBall>();
        damage->damageType = DamageType::Water;
        damage->lostLifeWhenDie = costsLife;
        // Meant to exceed the ball's health, so that one hit kills.
        damage->SetDamage(99);
        damage->ForceDamageToBall();
        EXPECT_TRUE(s.ball->IsDie());
        // Leaves time for the death to play out and the ball to come back. Of 3 lives, 2 are then
        // left, or all 3 when the death is free.
        s.Run(6.0);
        EXPECT_FALSE(s.ball->IsDie());
        EXPECT_EQ(s.data->GetCurrentLife(), costsLife ? 2 : 3);
    }
}

}  // namespace
}  // namespace playtest
