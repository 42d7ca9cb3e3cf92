/*
 * Plays the Boss2 fight and checks its three attacks, rolls, dropped pets and rising spikes, each
 * of which ends in a stun that lets a stomp count. The boss would choose its attack itself, so the
 * tests call ForceNextAttack before the choice is made, then BossAppear, and step the engine until
 * the state they want. Further tests cover death in the middle of a cycle, a fresh fight after a
 * revival, and maps that must be refused. Fight adds the boss's own queries to the shared
 * BossArena.
 */
#include "game/enemies/Boss2.h"

#include <gtest/gtest.h>

#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/enemies/Boss2Pet1.h"
#include "game/enemies/Boss2Weapon.h"
#include "game/objects/BossCoin.h"
#include "tests/game/enemies/BossTestSupport.h"

namespace playtest {
namespace {

// The boss has id 1 in the map. Properties given as JSON text override its defaults, which the
// tests take to be 3 hit points and 2 pets.
struct Fight : BossArena {
    Boss2* boss = nullptr;
    explicit Fight(const char* tag, const std::string& props = "") : BossArena(BossObject("Boss2", props), tag) {
        boss = Get<Boss2>(1);
    }
    // Both must agree: the boss's own state, and the open health area that makes a stomp possible.
    bool Stunned() const { return boss->health.Get()->activeSelf() && boss->stunned(); }
    // The base class must be named, because this function hides the one it calls.
    void Stomp() { BossArena::Stomp(boss->health.Get()); }
    int ActiveWarnings() const {
        int n = 0;
        for (const auto& w : boss->warningObjs) n += w.Get()->activeSelf() ? 1 : 0;
        return n;
    }
    // Skips pets that are gone or already dying. The pointers are raw and a pet may vanish in any
    // frame, so call this again after running frames instead of keeping the result.
    std::vector<Boss2Pet1*> LivePets() const {
        std::vector<Boss2Pet1*> out;
        for (const auto& p : boss->pets())
            if (Boss2Pet1* pet = p.Get(); pet && !pet->isDie) out.push_back(pet);
        return out;
    }
};

TEST(Boss2Test, ThreeStompsShortenTheBarByThirdsThenItDropsItsCoins) {
    Fight f("boss2_bar");
    ASSERT_TRUE(f.boss);
    EXPECT_FALSE(f.boss->rigidBody.Get()->gameObject()->activeSelf()) << "hidden until the room lets it in";
    f.boss->BossAppear();
    const float expected[] = {2.0f / 3.0f, 1.0f / 3.0f, 0.0f};
    for (float fill : expected) {
        // Rolls end in a stun by themselves, while the pet attack would wait for someone to deal
        // with the pets.
        f.boss->ForceNextAttack(Boss2Attack::Roll);
        ASSERT_TRUE(f.RunUntil([&] { return f.Stunned(); }));
        f.Stomp();
        EXPECT_NEAR(f.bar->fillAmount(), fill, 1e-5f);
        f.s.Run(0.1);
    }
    EXPECT_TRUE(f.boss->isDie());
    BossCoin* coin = f.boss->coin.Get();
    ASSERT_TRUE(coin);
    ASSERT_TRUE(f.RunUntil([&] { return coin->gameObject()->activeSelf(); }, 6));
    f.s.Run(BossCoin::kArmSeconds + 0.1);
    EXPECT_TRUE(coin->armed());
}

TEST(Boss2Test, AStompDuringARollChargeFindsTheAreaClosed) {
    Fight f("boss2_roll");
    f.boss->ForceNextAttack(Boss2Attack::Roll);
    f.boss->BossAppear();
    // The position is noted before the charge, and a move of more than 2 units shows that the roll
    // is well under way.
    const float startX = f.boss->rigidBody.Get()->transform().Position().x;
    ASSERT_TRUE(f.RunUntil([&] {
        return std::abs(f.boss->rigidBody.Get()->transform().Position().x - startX) > 2.0f;
    }));
    EXPECT_FALSE(f.boss->health.Get()->activeSelf());
    EXPECT_TRUE(f.boss->damageToBall.Get()->activeSelf()) << "a rolling boss hurts";
    f.Stomp();
    // Hit points are untouched, because the health area is closed during the charge.
    EXPECT_EQ(f.boss->_currentHp, 3);
    // Two rolls, end to end, then the stun.
    ASSERT_TRUE(f.RunUntil([&] { return f.Stunned(); }));
    EXPECT_FALSE(f.boss->damageToBall.Get()->activeSelf());
}

TEST(Boss2Test, EachDropFindsAWarningAndOnlyThePetsAfterTheLastDropStunIt) {
    // Three drops, so that one pet can die between drops and two are left for the wait at the end.
    Fight f("boss2_pets", R"({"name": "numberPet", "type": "int", "value": 3})");
    ASSERT_EQ(f.boss->warningObjs.size(), 3u) << "a warning per pet";
    f.boss->ForceNextAttack(Boss2Attack::Pets);
    f.boss->BossAppear();
    // First drop: its warning shows while the boss jumps.
    ASSERT_TRUE(f.RunUntil([&] { return f.ActiveWarnings() == 1; }));
    ASSERT_TRUE(f.RunUntil([&] { return f.LivePets().size() == 1; }));
    // The only pet dies while the second drop is under way: no stun.
    ASSERT_TRUE(f.RunUntil([&] { return f.boss->isSummonPet; }));
    f.LivePets()[0]->Die();
    f.s.Run(0.1);
    EXPECT_FALSE(f.Stunned());
    // The third drop, then the boss waits for both pets it has out.
    ASSERT_TRUE(f.RunUntil([&] { return f.LivePets().size() == 2; }));
    // All drops are done, and a whole second passes without a stun because two pets are still
    // alive.
    f.s.Run(1.0);
    EXPECT_FALSE(f.Stunned());
    f.LivePets()[0]->Die();
    f.s.Run(0.1);
    EXPECT_FALSE(f.Stunned()) << "one pet is still out";
    f.LivePets()[0]->Die();
    // With the last pet gone the stun must follow within a second, well before a wait could simply
    // run out.
    ASSERT_TRUE(f.RunUntil([&] { return f.Stunned(); }, 1));
    EXPECT_EQ(f.ActiveWarnings(), 0);
}

TEST(Boss2Test, APetLostInAPitOrStuckOutOfReachStillEndsTheWait) {
    struct Case {
        const char* name;
        bool usePit;
    };
    for (const Case c : {Case{"pit", true}, Case{"timeout", false}}) {
        SCOPED_TRACE(c.name);
        // The wait is cut to 4 seconds, which lets both cases tell a stun caused by lost pets from
        // one caused by the timeout.
        Fight f("boss2_lost", R"({"name": "petTimeout", "type": "float", "value": 4})");
        f.boss->ForceNextAttack(Boss2Attack::Pets);
        f.boss->BossAppear();
        // Waits until both pets are out and the summoning is over, since the boss starts waiting
        // for them after the last drop.
        ASSERT_TRUE(f.RunUntil([&] { return f.LivePets().size() == 2 && !f.boss->isSummonPet; }));
        if (c.usePit) {
            // Both fall out of the arena: each counts as dead.
            for (Boss2Pet1* pet : f.LivePets()) pet->icon.Get()->transform().SetPosition({5, -10, 0});
            // 1.5 seconds is shorter than the 4 second timeout, so the stun has to come from the
            // fall.
            ASSERT_TRUE(f.RunUntil([&] { return f.Stunned(); }, 1.5));
        } else {
            // They roll on, out of reach, until the wait runs out.
            f.s.Run(2);
            EXPECT_FALSE(f.Stunned());
            ASSERT_TRUE(f.RunUntil([&] { return f.Stunned(); }, 3));
        }
        // The timeout has to remove the pets as well, or they would roll on through the stun.
        EXPECT_TRUE(f.LivePets().empty());
    }
}

TEST(Boss2Test, SpikesBlinkWhereTheyWillRiseRiseTogetherAndSinkWhenTheStunStarts) {
    Fight f("boss2_spikes");
    f.boss->ForceNextAttack(Boss2Attack::Spikes);
    f.boss->BossAppear();
    ASSERT_TRUE(f.RunUntil([&] { return f.boss->weapons[0].Get()->gameObject()->activeSelf(); }));
    ASSERT_EQ(f.boss->weapons.size(), 3u);
    for (const auto& w : f.boss->weapons) {
        const float x = w.Get()->transform().Position().x;
        // At 64 pixels a unit, an arena that starts at 64 and is 1280 wide spans x 1 to 21, and
        // the spikes must stay within it.
        EXPECT_GE(x, 1.0f);
        EXPECT_LE(x, 21.0f);
        EXPECT_TRUE(w.Get()->warning.Get()->gameObject()->activeInHierarchy());
    }
    f.s.Run(0.2);
    // Blinking changes the warning's alpha, so a short while after it appears it is below 1.
    EXPECT_LT(f.boss->weapons[0].Get()->warning.Get()->color.a, 1.0f) << "the warning blinks";
    ASSERT_TRUE(f.RunUntil([&] { return f.boss->weapons[0].Get()->spikeOut(); }));
    // No frames run between the wait and this loop, so all the spikes are out in the same frame as
    // the first.
    for (const auto& w : f.boss->weapons) EXPECT_TRUE(w.Get()->spikeOut());
    EXPECT_FALSE(f.Stunned());
    ASSERT_TRUE(f.RunUntil([&] { return f.Stunned(); }, 3));
    f.s.Run(0.5);
    // Half a second after the stun begins the spikes have sunk and their objects are switched off.
    for (const auto& w : f.boss->weapons) EXPECT_FALSE(w.Get()->gameObject()->activeSelf());
}

TEST(Boss2Test, DyingDuringTheStunEndsItsCycle) {
    // One hit point, so the first stomp kills the boss in the middle of its stun.
    Fight f("boss2_die", R"({"name": "hp", "type": "int", "value": 1})");
    int defeated = 0;
    f.boss->onDefeated.AddListener([&] { ++defeated; });
    f.boss->ForceNextAttack(Boss2Attack::Spikes);
    f.boss->BossAppear();
    ASSERT_TRUE(f.RunUntil([&] { return f.Stunned(); }));
    f.Stomp();
    EXPECT_TRUE(f.boss->isDie());
    EXPECT_FALSE(f.boss->health.Get()->activeSelf());
    EXPECT_FALSE(f.boss->damageToBall.Get()->activeSelf());
    const Vector3 at = f.boss->rigidBody.Get()->transform().Position();
    // Long enough for the stun to have ended and another attack to have begun, had the cycle gone
    // on.
    f.s.Run(8);
    EXPECT_FALSE(f.boss->damageToBall.Get()->activeSelf()) << "no attack after the death";
    EXPECT_NEAR(f.boss->rigidBody.Get()->transform().Position().x, at.x, 0.05f);
    EXPECT_TRUE(f.boss->coin.Get()->gameObject()->activeSelf());
    EXPECT_EQ(defeated, 1) << "the way on opens once the coins are out";
}

TEST(Boss2Test, ARevivedBallMeetsAFreshFightWithNoPetsOrSpikesLeft) {
    Fight f("boss2_revive");
    f.boss->ForceNextAttack(Boss2Attack::Roll);
    f.boss->BossAppear();
    ASSERT_TRUE(f.RunUntil([&] { return f.Stunned(); }));
    f.Stomp();
    ASSERT_EQ(f.boss->_currentHp, 2);
    // Chosen before the stun is over, so pets are out when the ball is revived and there is
    // something to clear away.
    f.boss->ForceNextAttack(Boss2Attack::Pets);
    ASSERT_TRUE(f.RunUntil([&] { return !f.LivePets().empty(); }));
    f.s.controller->gameState = GameState::Pause;  // the ball is dead
    // The event is raised by hand while the game is paused, as it would be after the ball's death.
    f.s.controller->onRevive.Invoke();
    // A few frames let the destroyed pets and the warnings go before they are counted.
    f.s.Run(0.1);
    EXPECT_EQ(f.boss->_currentHp, 3);
    EXPECT_NEAR(f.bar->fillAmount(), 1.0f, 1e-5f);
    EXPECT_TRUE(f.LivePets().empty());
    EXPECT_EQ(f.ActiveWarnings(), 0);
    f.s.Run(3);
    EXPECT_FALSE(f.boss->damageToBall.Get()->activeSelf()) << "harmless while the ball comes back";
    f.s.controller->gameState = GameState::Playing;
    // The boss becomes dangerous again once play resumes, and must do so within 3 seconds.
    ASSERT_TRUE(f.RunUntil([&] { return f.boss->damageToBall.Get()->activeSelf(); }, 3));
}

TEST(Boss2Test, AMapRefusesABossItCannotFight) {
    // The first field is a label for the test output, and the real type stands inside the object
    // text. The last is a piece of the expected error: a property name in quotes, or "wide" for
    // the arena that is 256 pixels across, 4 units instead of 20.
    struct Case {
        const char* type;
        std::string object;
        const char* property;
    };
    const Case cases[] = {
        {"Boss2 hp 0", BossObject("Boss2", R"({"name": "hp", "type": "int", "value": 0})"), "'hp'"},
        {"Boss3 maxHp 0", BossObject("Boss3", R"({"name": "maxHp", "type": "int", "value": 0})"), "'maxHp'"},
        {"Boss3 two markers", BossObject("Boss3", R"({"name": "markers", "type": "int", "value": 2})"), "'markers'"},
        {"Boss2 without coin",
         R"({"id": 1, "name": "boss", "type": "Boss2", "x": 64, "y": 0, "width": 1280, "height": 256})", "'coin'"},
        {"Boss3 coin not a BossCoin",
         R"({"id": 1, "name": "boss", "type": "Boss3", "x": 64, "y": 0, "width": 1280, "height": 256,
            "properties": [{"name": "coin", "type": "object", "value": 99}]})",
         "'coin'"},
        {"Boss2 narrow arena",
         R"({"id": 1, "name": "boss", "type": "Boss2", "x": 64, "y": 0, "width": 256, "height": 256,
            "properties": [{"name": "coin", "type": "object", "value": 98}]})",
         "wide"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // A new level for each map, so nothing built by one refused load is around for the next.
        LevelScene s({.withBall = false});
        LevelLoadResult r = LoadBossMap(s, c.object, "boss_refused");
        EXPECT_FALSE(r.ok());
        EXPECT_NE(r.error.find(c.property), std::string::npos) << r.error;
    }
}

}  // namespace
}  // namespace playtest
