/*
 * Loads small maps written inline as JSON and checks what the level object prefabs make of them:
 * component values, reactions to overlapping bodies, and the error text when a property is bad.
 * Most tests go through the local Load helper and place a body on or near the loaded object before
 * running the scene. The spikes test instead fills a registry itself and loads into a scene that
 * already has a ball, whose health it follows to death.
 */
#include "game/prefabs/LevelObjectPrefabs.h"

#include <gtest/gtest.h>

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "game/ball/BallHealth.h"
#include "game/enemies/DamageToBall.h"
#include "game/level/CheckPoint.h"
#include "game/objects/Coin.h"
#include "game/objects/ExitGate.h"
#include "game/objects/Star.h"
#include "tests/game/prefabs/PrefabMapFixture.h"

namespace playtest {
namespace {

struct Loaded : LoadedMap {};

// Fixes the registration function, so a test passes just its objects and a tag.
void Load(Loaded& l, const std::string& objects, const char* tag) { l.Load(&RegisterLevelObjectPrefabs, objects, tag); }

TEST(LevelObjectPrefabsTest, BuildsEachObjectWithItsAreaAndDefaults) {
    Loaded l;
    // The exit gate (id 4) names object 5, which comes later in the list, so references must
    // resolve whatever the order of the objects.
    Load(l, R"(
      {"id": 1, "name": "c", "type": "Coin", "x": 64, "y": 64, "point": true},
      {"id": 2, "name": "s", "type": "Star", "x": 128, "y": 64, "point": true,
       "properties": [{"name": "radius", "type": "float", "value": 0.6}]},
      {"id": 3, "name": "cp", "type": "CheckPoint", "x": 192, "y": 0, "width": 64, "height": 128,
       "properties": [{"name": "playSound", "type": "bool", "value": false}]},
      {"id": 4, "name": "exit", "type": "ExitGate", "x": 448, "y": 64, "width": 64, "height": 128,
       "properties": [{"name": "target", "type": "object", "value": 5}]},
      {"id": 5, "name": "goal", "type": "Marker", "x": 500, "y": 100, "point": true},
      {"id": 6, "name": "lava", "type": "DamageToBall", "x": 256, "y": 192, "width": 128, "height": 64,
       "properties": [{"name": "damageType", "type": "string", "value": "Fire"},
                      {"name": "damage", "type": "int", "value": 3},
                      {"name": "lostLifeWhenDie", "type": "bool", "value": false}]})",
         "objects");
    ASSERT_TRUE(l.result.ok()) << l.result.error;

    auto* coin = l.Object(1)->GetComponent<Coin>();
    ASSERT_TRUE(coin);
    // The ball, and its magnet's reach once a magnet is on.
    EXPECT_EQ(coin->mask, (1u << Physics2D::NameToLayer("Ball")) | (1u << Physics2D::NameToLayer("BallArea")));
    // The map gives this coin no radius, so 0.35 is the prefab's default; the star below sets 0.6
    // and must get that instead.
    EXPECT_FLOAT_EQ(l.Object(1)->GetComponent<CircleCollider2D>()->radius(), 0.35f);
    EXPECT_TRUE(l.Object(1)->GetComponent<CircleCollider2D>()->isTrigger());

    ASSERT_TRUE(l.Object(2)->GetComponent<Star>());
    EXPECT_FLOAT_EQ(l.Object(2)->GetComponent<CircleCollider2D>()->radius(), 0.6f);

    auto* cp = l.Object(3)->GetComponent<CheckPoint>();
    ASSERT_TRUE(cp);
    EXPECT_FALSE(cp->playSound);

    auto* gate = l.Object(4)->GetComponent<Gate>();
    ASSERT_TRUE(gate);
    EXPECT_EQ(gate->target.Get(), l.Object(5));

    auto* hazard = l.Object(6)->GetComponent<DamageToBall>();
    ASSERT_TRUE(hazard);
    EXPECT_EQ(hazard->damageType, DamageType::Fire);
    EXPECT_EQ(hazard->Damage(), 3);
    EXPECT_FALSE(hazard->lostLifeWhenDie);
}

TEST(LevelObjectPrefabsTest, TheRelaysReachTheObjects) {
    Loaded l;
    Load(l, R"({"id": 1, "name": "c", "type": "Coin", "x": 64, "y": 64, "point": true})", "relay");
    ASSERT_TRUE(l.result.ok()) << l.result.error;
    GameObject* collector = l.scene.Body("Collector", l.Object(1)->transform().Position(), "Ball");
    // A solid collider meets the coin's trigger here. The body sits exactly on the coin and has no
    // gravity, so the overlap does not depend on it falling or moving.
    collector->GetComponent<CircleCollider2D>()->SetTrigger(false);
    collector->AddComponent<Rigidbody2D>()->SetGravityScale(0);
    l.scene.Run(0.2);
    EXPECT_TRUE(l.Object(1)->GetComponent<Coin>()->collected());
    // Exactly one coin's value: a pickup counted twice during the 0.2 s of overlap would show up
    // here.
    EXPECT_EQ(l.scene.controller->totalCoin, l.scene.data->coinValueInGame);
}

// The magnet's reach (shown once a magnet is on) is a trigger on the ball's area layer: a coin
// from a map must let it in and fly to it.
TEST(LevelObjectPrefabsTest, TheMagnetsReachDrawsInAMapCoin) {
    Loaded l;
    Load(l, R"({"id": 1, "name": "c", "type": "Coin", "x": 64, "y": 64, "point": true})", "magnet");
    ASSERT_TRUE(l.result.ok()) << l.result.error;
    // Set before the reach exists, so the first contact already finds the magnet on.
    l.scene.controller->magnetActive = true;
    GameObject* reach = l.scene.Body("Reach", l.Object(1)->transform().Position() + Vector3{1, 0, 0}, "BallArea");
    // The reach's centre is 1 unit from the coin. With radii of 1.5 and 0.35 the circles touch up
    // to 1.85 units apart, so they overlap from the start.
    reach->GetComponent<CircleCollider2D>()->SetRadius(1.5f);
    reach->AddComponent<Rigidbody2D>()->SetGravityScale(0);
    l.scene.Run(0.1);
    auto* coin = l.Object(1)->GetComponent<Coin>();
    EXPECT_TRUE(coin->flying());
    // The coin is not collected on contact but after its flight, so the run covers the full flight
    // time plus a small margin.
    l.scene.Run(Coin::kFlightSeconds + 0.1);
    EXPECT_TRUE(coin->collected());
    EXPECT_EQ(l.scene.controller->totalCoin, l.scene.data->coinValueInGame);
}

// Resting on spikes is not safe: each time the ball's invulnerability ends while it is still
// on them, they hurt again.
TEST(LevelObjectPrefabsTest, AHazardHurtsAgainWhileTheBallStaysOnIt) {
    LevelScene s;
    PrefabRegistry registry;
    RegisterMarkerPrefabs(registry);
    RegisterLevelObjectPrefabs(registry);
    rb::game::test::ScratchDir dir("stay");
    LevelLoadResult r = LevelLoader::Load(*s.scene, dir.Write("level.tmj", PrefabMap(R"(
      {"id": 1, "name": "spikes", "type": "DamageToBall", "x": 0, "y": 192, "width": 2560, "height": 64})")),
                                          registry);
    ASSERT_TRUE(r.ok()) << r.error;
    s.ball->transform().SetPosition({16, 0.6f, 0});  // the knocks push it away from the middle, still on the spikes
    s.Run(0.5);
    EXPECT_EQ(s.ball->health->currentHp, 2) << "hurt on entry";
    // Hits come about one blink apart. This check falls roughly 0.7 s after the second hit is due,
    // so the blink must last longer than that or a third hit would already have landed. Health
    // goes 2, then 1, and the next wait ends in death.
    s.Run(BallHealth::kBlinkSeconds + 0.2);
    EXPECT_EQ(s.ball->health->currentHp, 1) << "hurt again once the blink is over";
    s.Run(BallHealth::kBlinkSeconds + 0.2);
    EXPECT_TRUE(s.ball->IsDie());
}

// Each case pairs a property list with the property the error must name: a damage type that is not
// known, and a negative damage.
TEST(LevelObjectPrefabsTest, BadHazardValuesStopTheLoadNamingTheProperty) {
    struct Case {
        const char* properties;
        const char* property;
    } cases[] = {
        {R"([{"name": "damageType", "type": "string", "value": "Lava"}])", "damageType"},
        {R"([{"name": "damage", "type": "int", "value": -2}])", "damage"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.property);
        Loaded l;
        // The object's text stops right after the properties key; the case's list and the closing
        // brace complete the JSON.
        Load(l, std::string(R"({"id": 7, "name": "bad", "type": "DamageToBall", "x": 0, "y": 0, "width": 64, "height": 64, "properties": )") +
                    c.properties + "}",
             "bad");
        EXPECT_FALSE(l.result.ok());
        EXPECT_NE(l.result.error.find("'bad'"), std::string::npos) << l.result.error;
        // The quotes are part of the search, so an error about 'damageType' cannot pass for one
        // about 'damage'.
        EXPECT_NE(l.result.error.find(std::string("'") + c.property + "'"), std::string::npos) << l.result.error;
    }
}

}  // namespace
}  // namespace playtest
