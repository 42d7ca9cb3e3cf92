// The moving machinery as a map places it: a path from a polyline, a driven target, and the
// faults that would make a walker crash or jump refused at load.
#include "game/prefabs/MovingPrefabs.h"

#include <gtest/gtest.h>

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "game/level/LevelLoader.h"
#include "game/objects/AutoMovingPivotPlatform.h"
#include "game/objects/AutoRotate.h"
#include "game/objects/FixRotation.h"
#include "game/objects/MovingLoop.h"
#include "game/objects/Platform.h"
#include "game/objects/TargetLoop.h"
#include "game/objects/TriggerMoving.h"
#include "game/objects/TriggerRotate.h"
#include "game/prefabs/LevelSupportPrefabs.h"
#include "game/prefabs/MarkerPrefabs.h"
#include "game/prefabs/PrefabRegistry.h"
#include "tests/game/prefabs/LoadedMap.h"

namespace playtest {
namespace {

// 64 px tiles, 20 x 8: a platform at (3, 5.75) and a path from under it to the right.
std::string Map(const std::string& objects) {
    // The start and the lift come first and the text breaks off after a comma, so `objects` must
    // hold at least one object or the JSON is broken. Ids 98 and 99 are taken; callers number
    // their own from 1. Map y runs down from the top of a 512 px map and world y runs up, so the
    // lift's box, centred at pixel (192, 144), lies at ((192 / 64), (512 - 144) / 64) = (3, 5.75).
    return R"({"orientation": "orthogonal", "width": 20, "height": 8, "tilewidth": 64, "tileheight": 64,
  "layers": [{"type": "objectgroup", "name": "objects", "objects": [
    {"id": 99, "name": "start", "type": "StartLevel", "x": 0, "y": 448, "point": true},
    {"id": 98, "name": "lift", "type": "Platform", "x": 128, "y": 128, "width": 128, "height": 32},)" +
           objects + "]}]}";
}

// The map mixes the moving objects with a start, a platform and, in some tests, a marker or a
// trigger area, so the marker and support builders are registered beside the moving ones. The
// registry lives only for this call; what the tests read afterwards is the scene and the result
// kept in `l`.
void Load(Loaded& l, const std::string& objects) {
    PrefabRegistry registry;
    RegisterMarkerPrefabs(registry);
    RegisterLevelSupportPrefabs(registry);
    RegisterMovingPrefabs(registry);
    l.Load(Map(objects), registry, "moving");
}

// Points are offsets in pixels from the object's own x and y, and a negative y goes up. The path
// runs 4 units right, then 2 units up. The fragment has no comma on either side, so the text
// around it must supply them.
constexpr const char* kPath = R"("polyline": [{"x": 0, "y": 0}, {"x": 256, "y": 0}, {"x": 256, "y": -128}])";

// Covers the whole chain: the area's onEnter and onExit strings name the object "door" and a
// method on it, the door's walker moves the lift named by its target id, and the ball's coming and
// going starts both directions.
TEST(MovingPrefabsTest, ATriggerAreaDrivesAMapWalkerAlongItsPolyline) {
    Loaded l;
    Load(l, std::string(R"j(
      {"id": 1, "name": "door", "type": "TriggerMoving", "x": 192, "y": 320, )j") + kPath + R"j(,
       "properties": [{"name": "target", "type": "object", "value": 98},
                      {"name": "speed", "type": "float", "value": 4}]},
      {"id": 2, "name": "area", "type": "TriggerArea", "x": 640, "y": 384, "width": 64, "height": 64,
       "properties": [{"name": "onEnter", "type": "string", "value": "door.Active"},
                      {"name": "onExit", "type": "string", "value": "door.DeActive"}]})j");
    // Object returns null for an id that was not built, so a failed load has to end the test here,
    // before the pointers below are used.
    ASSERT_TRUE(l.result.ok()) << l.result.error;
    GameObject* lift = l.Object(98);
    auto* walker = l.Object(1)->GetComponent<TriggerMoving>();
    ASSERT_TRUE(walker);
    ASSERT_EQ(walker->pointList.size(), 3u);
    // The object stands at pixel (192, 320), which is (3, 3) in the world. The last point adds
    // (256, -128) pixels, or 4 right and 2 up, which gives (7, 5).
    EXPECT_EQ(walker->pointList[2], (Vector3{7, 5, 0}));
    // The map drew the lift at (3, 5.75). Loading alone has moved it to the start of the path, as
    // no frame has run yet.
    EXPECT_EQ(lift->transform().Position(), (Vector3{3, 3, 0})) << "placed on its first way point";
    EXPECT_TRUE(walker->pivotGear.Get()) << "a gear on its face";
    // The scene runs briefly with the area empty, so the ball's arrival is a real entry and not
    // part of the start.
    l.scene.Run(0.1);
    // The area covers pixels 640 to 704 across and 384 to 448 down, which is x 10 to 11 and y 1 to
    // 2 in the world. The ball is put at its centre.
    GameObject* ball = l.scene.Body("Ball", {10.5f, 1.5f, 0}, "Ball", "Player");
    ball->GetComponent<CircleCollider2D>()->SetTrigger(false);
    // Without gravity the ball hangs inside the area; falling out of it would fire onExit and send
    // the lift back.
    ball->AddComponent<Rigidbody2D>()->SetGravityScale(0);
    l.scene.Run(2.0);
    // The path is 4 + 2 = 6 units long, and the two seconds must be enough to finish it, so the
    // lift is expected at rest on the last point.
    EXPECT_NEAR(lift->transform().Position().x, 7, 1e-3f);
    EXPECT_NEAR(lift->transform().Position().y, 5, 1e-3f);
    // At x = 15 the ball is well past the area's right edge at 11, so the area sees it leave and
    // calls door.DeActive, which takes the lift back to the first point at x = 3.
    ball->transform().SetPosition({15, 1.5f, 0});
    l.scene.Run(2.0);
    EXPECT_NEAR(lift->transform().Position().x, 3, 1e-3f);
}

// One map holds one of each remaining kind. Some properties are set and others left out, so the
// checks cover both the values read from the map and the defaults. No frame runs: all that is read
// here was set up by the load.
TEST(MovingPrefabsTest, EachKindBuildsWithItsProperties) {
    Loaded l;
    // Targets are given by object id, so objects 3 and 4 both turn the marker with id 2, while 1
    // and 5 both act on the lift, id 98.
    Load(l, std::string(R"j(
      {"id": 1, "type": "AutoMovingPivotPlatform", "x": 192, "y": 320, )j") + kPath + R"j(,
       "properties": [{"name": "target", "type": "object", "value": 98},
                      {"name": "openEnded", "type": "bool", "value": true},
                      {"name": "curve", "type": "string", "value": "InOutSine"},
                      {"name": "reserveSpeed", "type": "float", "value": 0.5}]},
      {"id": 2, "name": "arm", "type": "Marker", "x": 900, "y": 200, "point": true},
      {"id": 3, "type": "AutoRotate", "x": 0, "y": 0, "point": true,
       "properties": [{"name": "target", "type": "object", "value": 2},
                      {"name": "rotatePoints", "type": "string", "value": "0:1, 90:2.5"}]},
      {"id": 4, "type": "TriggerRotate", "x": 0, "y": 0, "point": true,
       "properties": [{"name": "target", "type": "object", "value": 2},
                      {"name": "end", "type": "float", "value": -45}, {"name": "IsOn", "type": "bool", "value": true}]},
      {"id": 5, "type": "FixRotation", "x": 0, "y": 0, "point": true,
       "properties": [{"name": "target", "type": "object", "value": 98}, {"name": "angle", "type": "float", "value": 10}]},
      {"id": 6, "name": "belt", "type": "MovingLoop", "x": 64, "y": 64, "polyline": [{"x": 0, "y": 0}, {"x": 576, "y": 0}],
       "properties": [{"name": "totalTarget", "type": "int", "value": 3}, {"name": "carrierWidth", "type": "float", "value": 1.5}]})j");
    ASSERT_TRUE(l.result.ok()) << l.result.error;
    auto* walker = l.Object(1)->GetComponent<AutoMovingPivotPlatform>();
    ASSERT_TRUE(walker);
    EXPECT_TRUE(walker->openEnded);
    EXPECT_EQ(walker->curve, Ease::InOutSine);
    // The map gives no speed, so 2 is the default, while the backward speed of 0.5 comes from the
    // map.
    EXPECT_FLOAT_EQ(walker->speed, 2.0f);
    EXPECT_FLOAT_EQ(walker->reserveSpeed, 0.5f);
    EXPECT_TRUE(walker->pivotGear.Get());

    auto* rotator = l.Object(3)->GetComponent<AutoRotate>();
    // The string holds pairs of angle and stay, split by commas: "0:1, 90:2.5" is 0 degrees held
    // for 1, then 90 degrees held for 2.5. The size is asserted first because the next lines index
    // the second pair.
    ASSERT_EQ(rotator->rotatePoints.size(), 2u);
    EXPECT_FLOAT_EQ(rotator->rotatePoints[1].degree, 90);
    EXPECT_FLOAT_EQ(rotator->rotatePoints[1].stayDuration, 2.5f);
    // No openEnded is written for this object, so true is the default of AutoRotate.
    EXPECT_TRUE(rotator->openEnded);
    auto* switched = l.Object(4)->GetComponent<TriggerRotate>();
    EXPECT_TRUE(switched->IsOn);
    // A single number in the map becomes the z part of the angles, the axis a flat scene turns
    // about.
    EXPECT_FLOAT_EQ(switched->end.z, -45);
    EXPECT_FLOAT_EQ(l.Object(98)->GetComponent<FixRotation>()->fixedLocalEulerAngles.z, 10);

    auto* belt = l.Object(6)->GetComponent<MovingLoop>();
    // totalTarget sets how many carriers are built. The count is asserted because the loop below
    // indexes all three.
    ASSERT_EQ(belt->targets.size(), 3u);
    // Carriers every third of the 9-unit belt, from its start at (1, 7).
    for (int i = 0; i < 3; ++i) {
        TargetLoop* carrier = belt->targets[static_cast<size_t>(i)].Get();
        // 576 px is 9 units, so the spacing is 9 / 3 = 3 and the carriers stand at x = 1, 4 and 7.
        // None is put on the far end at x = 10.
        EXPECT_NEAR(carrier->transform().Position().x, 1 + 3 * i, 1e-4f) << i;
        ASSERT_TRUE(carrier->platform.Get());
        // carrierWidth is given in world units, not pixels, and reaches the collider unscaled.
        EXPECT_FLOAT_EQ(carrier->platform.Get()->GetComponent<BoxCollider2D>()->size().x, 1.5f);
    }
}

// Each case carries one fault and is otherwise filled in, so the message found can only come from
// that fault. Zero and negative speeds get the same wording, and so do a single angle and an angle
// with no stay. The belt shares the two-point rule with the walkers, even though it is built
// without a target.
TEST(MovingPrefabsTest, PathsAndSpeedsThatWouldCrashOrJumpAreRefusedAtLoad) {
    // A valid target pointing at the lift, put in the walker and rotator cases so that a missing
    // target does not hide the fault under test. The "no target" case leaves it out on purpose.
    const std::string target = R"({"name": "target", "type": "object", "value": 98})";
    struct Case {
        const char* name;
        std::string object;
        const char* says;
    };
    // The belt's carrier count has an upper bound too: 0 is refused with a message that names the
    // range 1 to 64.
    const std::vector<Case> cases = {
        {"one way point",
         R"({"id": 1, "name": "bad", "type": "TriggerMoving", "x": 0, "y": 0, "polyline": [{"x": 0, "y": 0}], "properties": [)" + target + "]}",
         "has 1 way point(s); a path needs at least two"},
        {"not a path", R"({"id": 1, "name": "bad", "type": "AutoMoving", "x": 0, "y": 0, "width": 64, "height": 64, "properties": [)" + target + "]}",
         "must be a polyline"},
        {"no speed",
         std::string(R"({"id": 1, "name": "bad", "type": "AutoMoving", "x": 0, "y": 0, )") + kPath + R"(, "properties": [)" + target +
             R"(, {"name": "speed", "type": "float", "value": 0}]})",
         "property 'speed' must be above 0"},
        {"backward speed below 0",
         std::string(R"({"id": 1, "name": "bad", "type": "TriggerMoving", "x": 0, "y": 0, )") + kPath + R"(, "properties": [)" + target +
             R"(, {"name": "reserveSpeed", "type": "float", "value": -1}]})",
         "property 'reserveSpeed' must be above 0"},
        {"unknown ease",
         std::string(R"({"id": 1, "name": "bad", "type": "AutoMovingPivotPlatform", "x": 0, "y": 0, )") + kPath + R"(, "properties": [)" + target +
             R"(, {"name": "reserveCurve", "type": "string", "value": "Wobbly"}]})",
         "property 'reserveCurve' names ease 'Wobbly'"},
        {"no target", std::string(R"({"id": 1, "name": "bad", "type": "TriggerMoving", "x": 0, "y": 0, )") + kPath + "}",
         "property 'target' is missing"},
        {"one angle",
         R"({"id": 1, "name": "bad", "type": "AutoRotate", "x": 0, "y": 0, "point": true, "properties": [)" + target +
             R"(, {"name": "rotatePoints", "type": "string", "value": "90:1"}]})",
         "property 'rotatePoints' needs two or more"},
        {"angle without stay",
         R"({"id": 1, "name": "bad", "type": "AutoRotate", "x": 0, "y": 0, "point": true, "properties": [)" + target +
             R"(, {"name": "rotatePoints", "type": "string", "value": "0:1, 90"}]})",
         "property 'rotatePoints' needs two or more"},
        {"no turning speed",
         R"({"id": 1, "name": "bad", "type": "TriggerRotate", "x": 0, "y": 0, "point": true, "properties": [)" + target +
             R"(, {"name": "speed", "type": "float", "value": 0}]})",
         "property 'speed' must be above 0"},
        {"no carriers",
         R"({"id": 1, "name": "bad", "type": "MovingLoop", "x": 0, "y": 0, "polyline": [{"x": 0, "y": 0}, {"x": 64, "y": 0}], "properties": [{"name": "totalTarget", "type": "int", "value": 0}]})",
         "property 'totalTarget' must lie in 1..64"},
        {"belt of one point", R"({"id": 1, "name": "bad", "type": "MovingLoop", "x": 0, "y": 0, "polyline": [{"x": 0, "y": 0}]})",
         "a path needs at least two"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new scene for each case, so nothing built by an earlier load is left over.
        Loaded l;
        Load(l, c.object);
        EXPECT_FALSE(l.result.ok());
        // The error must lead the map's author to the object, by id and by name; the next check
        // looks for the reason.
        EXPECT_NE(l.result.error.find("object 1 'bad' ("), std::string::npos) << l.result.error;
        EXPECT_NE(l.result.error.find(c.says), std::string::npos) << l.result.error;
    }
}

}  // namespace
}  // namespace playtest
