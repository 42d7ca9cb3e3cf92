/*
 * Runs switches, lasers and freezing lights as a map wires them, from a body's touch to the effect
 * on the object at the other end. The map's switchOn and switchOff strings name an object and a
 * method, so a lever or plate can drive another object without code between them. Loaded adds a
 * rolling test body to the shared map fixture. The tests load a map, assert success, fetch
 * components by map id, run the scene and read the state on both ends of the wire.
 */
#include "game/prefabs/SwitchPrefabs.h"

#include <gtest/gtest.h>

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "game/objects/Ice.h"
#include "game/objects/JoySwitch.h"
#include "game/objects/LaserGun.h"
#include "game/objects/LightFreezeWater.h"
#include "game/objects/StandUpSwitch.h"
#include "tests/game/prefabs/PrefabMapFixture.h"

namespace playtest {
namespace {

// Extends the fixture only with a body to push things; loading and lookup by id are inherited.
struct Loaded : LoadedMap {
    // A solid ball-layer body that rolls at speed from x, at the height of the map's floor.
    GameObject* Roller(float x, float speed) {
        GameObject* b = scene.Body("Roller", {x, 0.5f, 0}, "Ball");
        b->GetComponent<CircleCollider2D>()->SetTrigger(false);
        b->GetComponent<CircleCollider2D>()->SetRadius(0.45f);
        auto* body = b->AddComponent<Rigidbody2D>();
        // Nothing has to hold the body up, so without gravity it keeps its height of 0.5 and its
        // speed until it meets something.
        body->SetGravityScale(0);
        body->SetVelocity({speed, 0});
        return b;
    }
};

// The default width of 10 tiles ends at pixel 640, but the ice in the plate test reaches pixel
// 896, or 14 tiles, so a width of 20 is asked for.
void Load(Loaded& l, const std::string& objects, const char* tag) { l.Load(&RegisterSwitchPrefabs, objects, tag, 20); }

// The wiring is crossed on purpose: switching the lever on calls the laser's TurnOff, so the two
// must end in opposite states.
TEST(SwitchPrefabsTest, ALeverPushedByTheBallSwitchesOffTheLaserItIsWiredTo) {
    Loaded l;
    Load(l, R"(
      {"id": 1, "name": "lever", "type": "Lever", "x": 192, "y": 160, "width": 64, "height": 96,
       "properties": [{"name": "switchOn", "type": "string", "value": "laser.TurnOff"},
                      {"name": "switchOff", "type": "string", "value": "laser.TurnOn"}]},
      {"id": 2, "name": "laser", "type": "LaserGun", "x": 600, "y": 200, "width": 48, "height": 48, "rotation": -90})",
         "lever");
    ASSERT_TRUE(l.result.ok()) << l.result.error;
    auto* lever = l.Object(1)->GetComponent<JoySwitch>();
    auto* laser = l.Object(2)->GetComponent<LaserGun>();
    ASSERT_TRUE(lever && laser);
    // Neither the lever's duration nor the laser's damage type is in the map, so 0.3 and Fire are
    // defaults, and the laser starts switched on.
    EXPECT_FLOAT_EQ(lever->duration, 0.3f);
    EXPECT_TRUE(laser->isOn);
    EXPECT_EQ(laser->damageType, DamageType::Fire);
    // Turned a quarter anticlockwise in the map, the laser shoots to the left.
    l.scene.engine.RunFrames(1);
    // The beam is read only after a frame has run, and the pointer is asserted before its
    // direction is used.
    ASSERT_TRUE(laser->lastBeam());
    EXPECT_NEAR(laser->lastBeam()->direction.x, -1.0f, 1e-4f);

    // The lever is drawn from x = 3 to 4. The roller's front edge starts at 0.5 + 0.45 = 0.95 and
    // moves at 4 units a second, so it gets there after about 0.51 s, well within the one second
    // run.
    l.Roller(0.5f, 4);
    l.scene.Run(1.0);
    EXPECT_TRUE(lever->isOn);
    EXPECT_FALSE(laser->isOn);
    EXPECT_FALSE(laser->onState->activeSelf());
}

// A plate holds its state only while something is on it, unlike the lever, so both directions are
// tested. The light is turned by 180 degrees about its top left corner, which puts its centre over
// x = 13, the middle of the ice from 12 to 14, facing down.
TEST(SwitchPrefabsTest, APlateIsPressedWhileABodyStandsOnItAndTheFreezingLightFollows) {
    Loaded l;
    Load(l, R"(
      {"id": 1, "name": "plate", "type": "PressurePlate", "x": 256, "y": 192, "width": 128, "height": 64,
       "properties": [{"name": "switchOn", "type": "string", "value": "frost.TurnOn"},
                      {"name": "switchOff", "type": "string", "value": "frost.TurnOff"}]},
      {"id": 2, "name": "frost", "type": "LightFreezeWater", "x": 864, "y": 0, "width": 64, "height": 64, "rotation": 180},
      {"id": 3, "name": "ice", "type": "Ice", "x": 768, "y": 224, "width": 128, "height": 32})",
         "plate");
    ASSERT_TRUE(l.result.ok()) << l.result.error;
    auto* plate = l.Object(1)->GetComponent<StandUpSwitch>();
    auto* frost = l.Object(2)->GetComponent<LightFreezeWater>();
    auto* ice = l.Object(3)->GetComponent<Ice>();
    ASSERT_TRUE(plate && frost && ice);
    // With speed 0 the body simply stays at the plate's centre, x = 5, until the test moves it.
    GameObject* roller = l.Roller(plate->transform().Position().x, 0);
    l.scene.Run(1.5);
    EXPECT_TRUE(plate->isOn);
    EXPECT_TRUE(frost->isOn);
    EXPECT_TRUE(ice->solid());
    // The plate covers x 4 to 6, so at -3 the body is off it. The plate must release, turn the
    // light off and let the ice lose its solid state, all within the next run.
    roller->transform().SetPosition({-3, 0.5f, 0});
    l.scene.Run(1.5);
    EXPECT_FALSE(plate->isOn);
    EXPECT_FALSE(frost->isOn);
    EXPECT_FALSE(ice->solid());
}

// A ball with its magnet on touches the plate with more than its body. The plate must still count
// one, and must come back to zero when the ball leaves, or it would stay pressed.
TEST(SwitchPrefabsTest, TheBallWithItsMagnetOnCountsOnceOnAPlate) {
    Loaded l;
    Load(l, R"({"id": 1, "name": "plate", "type": "PressurePlate", "x": 256, "y": 224, "width": 128, "height": 32})",
         "ball");
    ASSERT_TRUE(l.result.ok()) << l.result.error;
    auto* plate = l.Object(1)->GetComponent<StandUpSwitch>();
    GameObject* ball = BallPrefab::Create(*l.scene.scene, {plate->transform().Position().x, 0.5f, 0});
    ball->GetComponent<BallController>()->ActiveMagnet(true);
    l.scene.Run(1.0);
    EXPECT_EQ(plate->bodiesOn(), 1);
    EXPECT_TRUE(plate->isOn);
    ball->transform().SetPosition({-3, 0.5f, 0});
    l.scene.Run(1.0);
    EXPECT_EQ(plate->bodiesOn(), 0);
    EXPECT_FALSE(plate->isOn);
}

// Besides numbers out of range, this covers a wire to an object that the map does not hold and a
// damage type that does not exist. Both must fail at load and not when the switch is first used.
TEST(SwitchPrefabsTest, BadValuesStopTheLoadNamingTheObjectAndProperty) {
    struct Case {
        const char* type;
        const char* properties;
        const char* property;
    } cases[] = {
        {"Lever", R"([{"name": "duration", "type": "float", "value": 0}])", "duration"},
        {"PressurePlate", R"([{"name": "duration", "type": "float", "value": -1}])", "duration"},
        {"Lever", R"([{"name": "switchOn", "type": "string", "value": "nobody.Active"}])", "switchOn"},
        {"LaserGun", R"([{"name": "damageType", "type": "string", "value": "Lava"}])", "damageType"},
        {"LaserGun", R"([{"name": "damage", "type": "int", "value": -1}])", "damage"},
        {"LaserGun", R"([{"name": "maxDistance", "type": "float", "value": 0}])", "maxDistance"},
        {"LightFreezeWater", R"([{"name": "maxDistance", "type": "float", "value": -5}])", "maxDistance"},
        {"LightRay", R"([{"name": "maxDistance", "type": "float", "value": 0}])", "maxDistance"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.property);
        Loaded l;
        Load(l,
             std::string(R"({"id": 7, "name": "bad", "type": ")") + c.type +
                 R"(", "x": 0, "y": 0, "width": 64, "height": 64, "properties": )" + c.properties + "}",
             "bad");
        EXPECT_FALSE(l.result.ok());
        EXPECT_NE(l.result.error.find("'bad'"), std::string::npos) << l.result.error;
        // The quotes are part of the search, so the message has to give the property's exact name.
        EXPECT_NE(l.result.error.find(std::string("'") + c.property + "'"), std::string::npos) << l.result.error;
    }
}

}  // namespace
}  // namespace playtest
