/*
 * Loads small maps of pickups and reads back what was built, to check areas, layers, defaults and
 * coin layout. Load passes RegisterPickupPrefabs to the shared map fixture, which adds the start
 * and the markers and keeps the scene and the result. One test then lets a ball touch an item, and
 * the last feeds in bad values and reads the error text. Objects are fetched by their map id, so a
 * test asserts that the load succeeded before it uses them.
 */
#include "game/prefabs/PickupPrefabs.h"

#include <gtest/gtest.h>

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "game/objects/Cage.h"
#include "game/objects/Coin.h"
#include "game/objects/HeartItem.h"
#include "game/objects/HpItem.h"
#include "game/objects/MagnetItem.h"
#include "game/objects/SquareCoin.h"
#include "game/objects/TrySkinItem.h"
#include "game/objects/XCoinItem.h"
#include "tests/game/prefabs/PrefabMapFixture.h"

namespace playtest {
namespace {

using Loaded = LoadedMap;

// 12 tiles wide: room for one of each.
void Load(Loaded& l, const std::string& objects, const char* tag) { l.Load(&RegisterPickupPrefabs, objects, tag, 12); }

// Gives the coins' places relative to their ring, in the order of its children, so the tests also
// fix the order in which coins are laid. A child without a Coin is reported but does not stop the
// walk, since a fatal assertion cannot be used in a function that returns a value.
std::vector<Vector3> CoinPlaces(GameObject* ring) {
    std::vector<Vector3> at;
    for (const auto& child : ring->children()) {
        EXPECT_TRUE(child->GetComponent<Coin>()) << child->name;
        at.push_back(child->transform().LocalPosition());
    }
    return at;
}

// The size check is fatal because the loop indexes both lists by one counter. It ends only this
// function, and the calling test goes on. Only x and y are compared.
void ExpectNear(const std::vector<Vector3>& got, const std::vector<Vector3>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_NEAR(got[i].x, want[i].x, 1e-4f) << "coin " << i;
        EXPECT_NEAR(got[i].y, want[i].y, 1e-4f) << "coin " << i;
    }
}

// The cage reaches pixel 640 + 128 = 768, exactly the 12 tiles of width that Load asks for.
// Properties are set on some objects and left out on others, to tell map values from defaults.
TEST(PickupPrefabsTest, BuildsEachObjectWithItsAreaAndDefaults) {
    Loaded l;
    Load(l, R"(
      {"id": 1, "type": "HeartItem", "x": 64, "y": 64, "point": true,
       "properties": [{"name": "watchAd", "type": "bool", "value": true}, {"name": "adLives", "type": "int", "value": 2}]},
      {"id": 2, "type": "HpItem", "x": 128, "y": 64, "point": true},
      {"id": 3, "type": "MagnetItem", "x": 192, "y": 64, "point": true,
       "properties": [{"name": "radius", "type": "float", "value": 0.8}]},
      {"id": 4, "type": "XCoinItem", "x": 256, "y": 64, "point": true,
       "properties": [{"name": "isAd", "type": "bool", "value": true}]},
      {"id": 5, "type": "TrySkinItem", "x": 320, "y": 64, "point": true},
      {"id": 6, "type": "SquareCoin", "x": 384, "y": 64, "width": 128, "height": 64},
      {"id": 7, "type": "SquareCoin", "x": 512, "y": 64, "width": 128, "height": 128,
       "properties": [{"name": "coins", "type": "int", "value": 8}, {"name": "speed", "type": "float", "value": 3}]},
      {"id": 8, "type": "SquareCoin", "x": 128, "y": 224,
       "polygon": [{"x": 0, "y": 0}, {"x": 128, "y": 0}, {"x": 64, "y": -128}]},
      {"id": 9, "type": "Cage", "x": 640, "y": 64, "width": 128, "height": 192})",
         "pickups");
    ASSERT_TRUE(l.result.ok()) << l.result.error;

    auto* heart = l.Object(1)->GetComponent<HeartItem>();
    ASSERT_TRUE(heart);
    EXPECT_TRUE(heart->watchAd);
    EXPECT_EQ(heart->adLives, 2);
    // The mask is a single bit, that of the "Ball" layer, so bodies on other layers do not match
    // it.
    EXPECT_EQ(heart->mask, 1u << Physics2D::NameToLayer("Ball")) << "the ball's body, not its magnet's reach";
    // No radius is given for the heart, so 0.5 is the default. The magnet item below sets 0.8 and
    // must keep it.
    EXPECT_FLOAT_EQ(l.Object(1)->GetComponent<CircleCollider2D>()->radius(), 0.5f);
    EXPECT_TRUE(heart->icon && heart->container && heart->effect && heart->adsIcon && heart->skeleton);
    EXPECT_EQ(heart->idleAnim, "idle");
    // The heart turned watchAd on; this item leaves it out and so gets false.
    EXPECT_FALSE(l.Object(2)->GetComponent<HpItem>()->watchAd);
    EXPECT_FLOAT_EQ(l.Object(3)->GetComponent<CircleCollider2D>()->radius(), 0.8f);
    ASSERT_TRUE(l.Object(3)->GetComponent<MagnetItem>());
    EXPECT_TRUE(l.Object(4)->GetComponent<XCoinItem>()->isAd);
    EXPECT_TRUE(l.Object(5)->GetComponent<TrySkinItem>()->skin);

    // A 2 x 1 rectangle: one coin per corner, clockwise from the top left.
    ExpectNear(CoinPlaces(l.Object(6)), {{-1, 0.5f, 0}, {1, 0.5f, 0}, {1, -0.5f, 0}, {-1, -0.5f, 0}});
    // With no speed in the map the ring gets 2; object 7 sets its own 3.
    EXPECT_FLOAT_EQ(l.Object(6)->GetComponent<SquareCoin>()->speed, 2.0f);
    // Eight coins spread evenly round a 2 x 2 square: the corners and the middle of each side.
    ExpectNear(CoinPlaces(l.Object(7)), {{-1, 1, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}, {1, -1, 0}, {0, -1, 0}, {-1, -1, 0}, {-1, 0, 0}});
    // The square's outline is 4 x 2 = 8 units long, so eight coins sit 1 unit apart, starting at
    // the top left corner and going clockwise.
    EXPECT_FLOAT_EQ(l.Object(7)->GetComponent<SquareCoin>()->speed, 3.0f);
    // A triangle: its three corners (y up in the world, down in the map).
    ExpectNear(CoinPlaces(l.Object(8)), {{0, 0, 0}, {2, 0, 0}, {1, 2, 0}});

    // The cage fills a trigger box, so the ball can enter it and is not stopped at its edge, and
    // it answers to the ball's layer alone.
    auto* cage = l.Object(9)->GetComponent<Cage>();
    ASSERT_TRUE(cage);
    EXPECT_EQ(cage->triggerLayer, 1u << Physics2D::NameToLayer("Ball"));
    EXPECT_TRUE(cage->ballImprisoned && cage->cageSkeleton);
    EXPECT_TRUE(l.Object(9)->GetComponent<BoxCollider2D>()->isTrigger());
}

// The item is met by a real physics contact and not by a direct call, so this fails if the area,
// its layer mask or the passing on of the contact is wrong.
TEST(PickupPrefabsTest, TheBallTakesAnItemThroughItsRelay) {
    Loaded l;
    Load(l, R"({"id": 1, "type": "HpItem", "x": 64, "y": 64, "point": true})", "relay");
    ASSERT_TRUE(l.result.ok()) << l.result.error;
    // The item gets one frame to start before a body appears on top of it.
    l.scene.engine.RunFrames(1);
    GameObject* ball = l.scene.Body("Ball", l.Object(1)->transform().Position(), "Ball");
    ball->GetComponent<CircleCollider2D>()->SetTrigger(false);
    // The ball starts on the item's centre at (1, 3) and has to stay there for the 0.2 s run, so
    // it must not fall.
    ball->AddComponent<Rigidbody2D>()->SetGravityScale(0);
    l.scene.Run(0.2);
    EXPECT_TRUE(l.Object(1)->GetComponent<HpItem>()->collected());
}

// Limits are tried from both sides where there are two: adLives fails at 0 and at 1000. A point
// and an open polyline are no outline for a ring, and a rectangle of 0 x 0 has no size. The empty
// polygon sets no coin count, yet it is reported under 'coins'.
TEST(PickupPrefabsTest, BadValuesStopTheLoadNamingTheObjectAndProperty) {
    struct Case {
        const char* object;
        const char* expected;
    } cases[] = {
        {R"("type": "HeartItem", "x": 0, "y": 0, "point": true, "properties": [{"name": "adLives", "type": "int", "value": 0}])", "'adLives'"},
        {R"("type": "HeartItem", "x": 0, "y": 0, "point": true, "properties": [{"name": "adLives", "type": "int", "value": 1000}])", "'adLives'"},
        {R"("type": "SquareCoin", "x": 0, "y": 0, "point": true)", "closed outline"},
        {R"("type": "SquareCoin", "x": 0, "y": 0, "polyline": [{"x": 0, "y": 0}, {"x": 64, "y": 0}])", "closed outline"},
        {R"("type": "SquareCoin", "x": 0, "y": 0, "width": 0, "height": 0)", "no size"},
        {R"("type": "SquareCoin", "x": 0, "y": 0, "width": 64, "height": 64, "properties": [{"name": "coins", "type": "int", "value": -1}])", "'coins'"},
        {R"("type": "SquareCoin", "x": 0, "y": 0, "width": 64, "height": 64, "properties": [{"name": "speed", "type": "float", "value": 0}])", "'speed'"},
        {R"("type": "SquareCoin", "x": 0, "y": 0, "polygon": [])", "'coins'"},
        {R"("type": "MagnetItem", "x": 0, "y": 0, "point": true, "properties": [{"name": "radius", "type": "float", "value": -1}])", "'radius'"},
        {R"("type": "SquareCoin", "x": 0, "y": 0, "width": 64, "height": 64, "properties": [{"name": "radius", "type": "float", "value": 0}])", "'radius'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.object);
        Loaded l;
        // The cases hold only the members that differ. The braces, the id and the name 'bad',
        // which the error must repeat, are added here.
        Load(l, std::string(R"({"id": 7, "name": "bad", )") + c.object + "}", "bad");
        EXPECT_FALSE(l.result.ok());
        EXPECT_NE(l.result.error.find("'bad'"), std::string::npos) << l.result.error;
        EXPECT_NE(l.result.error.find(c.expected), std::string::npos) << l.result.error;
    }
}

}  // namespace
}  // namespace playtest
