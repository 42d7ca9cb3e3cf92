// The wiring pieces and level helpers as a map places them: each builds with its properties,
// and a wrong property stops the load naming it.
#include "game/prefabs/LevelSupportPrefabs.h"

#include <gtest/gtest.h>

#include "engine/camera/CameraRoomSet.h"
#include "engine/core/OperationRegistry.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "game/level/CheckPoint.h"
#include "game/level/CinematicView.h"
#include "game/level/CoinValueText.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextMesh.h"
#include "game/level/ParticleGold.h"
#include "game/level/DestroyWhenInvisible.h"
#include "game/level/FollowCharacter.h"
#include "game/level/LevelLoader.h"
#include "game/level/ObjectCollision.h"
#include "game/level/ObjectTrigger.h"
#include "game/level/ResetOnBallRevive.h"
#include "game/level/RoomTrigger.h"
#include "game/level/ShakeScreenHelper.h"
#include "game/prefabs/LevelObjectPrefabs.h"
#include "game/prefabs/MarkerPrefabs.h"
#include "game/prefabs/PrefabRegistry.h"
#include "tests/game/prefabs/LoadedMap.h"

namespace playtest {
namespace {

using rb::game::test::TestSink;

// A boss for the test maps. It derives from plain Component, so a room that accepts it as its boss
// cannot be relying on a shared boss base class; what it offers is the BossAppear operation,
// declared under that name.
class MapBoss final : public Component {
public:
    int appearances = 0;
    void BossAppear() { ++appearances; }
    static void DeclareOperations(OperationRegistry& r) { r.Add<MapBoss>("BossAppear", &MapBoss::BossAppear); }
};

// Wraps the caller's objects in a map of 20 by 6 tiles, 64 pixels each, after five fixed objects
// that tests refer to by id or name. Those take ids 95 to 99, so callers must use other ids. The
// fixed list ends in a comma, so the argument must hold at least one object and no trailing comma.
std::string Map(const std::string& objects) {
    return R"({"orientation": "orthogonal", "width": 20, "height": 6, "tilewidth": 64, "tileheight": 64,
  "layers": [{"type": "objectgroup", "name": "objects", "objects": [
    {"id": 99, "name": "start", "type": "StartLevel", "x": 0, "y": 320, "point": true},
    {"id": 98, "name": "sink", "type": "Sink", "x": 0, "y": 0, "point": true},
    {"id": 97, "name": "boss", "type": "Boss", "x": 1088, "y": 256, "point": true},
    {"id": 96, "name": "box", "type": "Marker", "x": 320, "y": 256, "point": true},
    {"id": 95, "name": "inside", "type": "CheckPoint", "x": 768, "y": 192, "width": 64, "height": 128},)" +
           objects + "]}]}";
}

// Builds a new registry for every load. The marker and level object prefabs are needed as well as
// the support ones, because the fixed objects in Map and some tests' own objects use them. Sink
// and Boss exist just for these tests.
void Load(Loaded& l, const std::string& objects) {
    PrefabRegistry registry;
    RegisterMarkerPrefabs(registry);
    RegisterLevelObjectPrefabs(registry);
    RegisterLevelSupportPrefabs(registry);
    // The object keeps its map name because event strings find their receiver by it: sink.Ping
    // needs an object called sink.
    registry.Register("Sink", {}, [](Scene& scene, const MapObject& o, LoadContext&) {
        GameObject* go = scene.CreateObject(o.name);
        go->AddComponent<TestSink>();
        return go;
    });
    registry.Register("Boss", {}, [](Scene& scene, const MapObject& o, LoadContext&) {
        GameObject* go = scene.CreateObject(o.name);
        go->AddComponent<MapBoss>();
        return go;
    });
    l.Load(Map(objects), registry, "support");
}

TEST(LevelSupportPrefabsTest, EachPieceBuildsWithItsProperties) {
    Loaded l;
    // The j delimiter is needed because the last object contains sink.Flag(false) followed by a
    // quote, and that pair of characters would end a plain raw string. The relay (id 7) also calls
    // into the arena (id 1), so event strings can reach other objects of the map.
    Load(l, R"j(
      {"id": 1, "name": "arena", "type": "RoomTrigger", "x": 640, "y": 0, "width": 640, "height": 384,
       "properties": [{"name": "boss", "type": "object", "value": 97},
                      {"name": "checkPoint", "type": "object", "value": 95},
                      {"name": "transitionTime", "type": "float", "value": 0.5}]},
      {"id": 2, "name": "cut", "type": "CinematicView", "x": 0, "y": 0, "point": true,
       "properties": [{"name": "moveTime", "type": "float", "value": 0.8},
                      {"name": "waitTime", "type": "float", "value": 1.5},
                      {"name": "moveBackTime", "type": "int", "value": 2}]},
      {"id": 3, "name": "quake", "type": "ShakeScreenHelper", "x": 64, "y": 64, "point": true,
       "properties": [{"name": "shakePreset", "type": "string", "value": "EarthquakeSoft"}]},
      {"id": 4, "type": "ResetOnBallRevive", "x": 0, "y": 0, "point": true,
       "properties": [{"name": "target", "type": "object", "value": 96}]},
      {"id": 5, "type": "FollowCharacter", "x": 0, "y": 0, "point": true,
       "properties": [{"name": "target", "type": "object", "value": 96},
                      {"name": "followTransform", "type": "object", "value": 97},
                      {"name": "offsetY", "type": "float", "value": 1.5}]},
      {"id": 6, "type": "DestroyWhenInvisible", "x": 0, "y": 0, "point": true,
       "properties": [{"name": "target", "type": "object", "value": 97}]},
      {"id": 7, "name": "relay", "type": "ObjectTrigger", "x": 0, "y": 0, "width": 64, "height": 64,
       "properties": [{"name": "triggerEnter2DEvent", "type": "string", "value": "sink.Ping; arena.OnTrigger"}]},
      {"id": 8, "name": "pad", "type": "ObjectCollision", "x": 128, "y": 320, "width": 128, "height": 64,
       "properties": [{"name": "collisionExit2DEvent", "type": "string", "value": "sink.Flag(false)"}]})j");
    ASSERT_TRUE(l.result.ok()) << l.result.error;

    auto* room = l.Object(1)->GetComponent<RoomTrigger>();
    ASSERT_TRUE(room);
    EXPECT_EQ(room->boss.Get(), l.Object(97));
    // The map refers to an object, but the room holds that object's CheckPoint component, so the
    // load has to look the component up.
    EXPECT_EQ(room->checkPoint.Get(), l.Object(95)->GetComponent<CheckPoint>());
    ASSERT_TRUE(room->room.Get());
    const Rect bounds = room->room.Get()->WorldBounds(0);
    // Map pixels become world units at 64 to one: x 640 gives 10, width 640 gives 10 and height
    // 384 gives 6.
    EXPECT_FLOAT_EQ(bounds.x, 10);
    EXPECT_FLOAT_EQ(bounds.y, 0);
    EXPECT_FLOAT_EQ(bounds.width, 10);
    EXPECT_FLOAT_EQ(bounds.height, 6);
    // The property is set on the trigger's map object but ends up on the first room of its camera
    // room set.
    EXPECT_FLOAT_EQ(room->room.Get()->rooms[0].transitionTime, 0.5f);
    EXPECT_TRUE(room->collider2D.Get() && room->collider2D.Get()->isTrigger());

    auto* view = l.Object(2)->GetComponent<CinematicView>();
    ASSERT_TRUE(view);
    // Loading the view is enough to make it the shared instance; nothing in the test sets it.
    EXPECT_EQ(CinematicView::Instance(), view);
    EXPECT_FLOAT_EQ(view->moveTime, 0.8f);
    EXPECT_FLOAT_EQ(view->waitTime, 1.5f);
    // The map writes this one as the int 2, so a float property must accept whole numbers typed as
    // int.
    EXPECT_FLOAT_EQ(view->moveBackTime, 2.0f);

    auto* quake = l.Object(3)->GetComponent<ShakeScreenHelper>();
    ASSERT_TRUE(quake);
    EXPECT_EQ(quake->shakePreset, "EarthquakeSoft");
    // The map sets just shakePreset; the constant preset takes the same value when it is left out.
    EXPECT_EQ(quake->constantShakePreset, "EarthquakeSoft");

    // Objects 4 and 5 both name the box (96), and object 6 names the boss (97). Their components
    // are therefore looked up on those targets, not on the objects that declared them, and two
    // helpers can share one target.
    EXPECT_TRUE(l.Object(96)->GetComponent<ResetOnBallRevive>()) << "the helper rides on its target";
    auto* follow = l.Object(96)->GetComponent<FollowCharacter>();
    ASSERT_TRUE(follow);
    EXPECT_EQ(follow->followTransform.Get(), l.Object(97));
    EXPECT_FLOAT_EQ(follow->offset.y, 1.5f);
    EXPECT_TRUE(l.Object(97)->GetComponent<DestroyWhenInvisible>());

    // A semicolon separates calls, so "sink.Ping; arena.OnTrigger" must give two.
    EXPECT_EQ(l.Object(7)->GetComponent<ObjectTrigger>()->triggerEnter2DEvent.calls.size(), 2u);
    EXPECT_FALSE(l.Object(8)->GetComponent<BoxCollider2D>()->isTrigger()) << "a relay of solid contacts is solid";
    EXPECT_EQ(l.Object(8)->GetComponent<ObjectCollision>()->collisionExit2DEvent.calls.size(), 1u);
}

TEST(LevelSupportPrefabsTest, TheBallEnteringAMapArenaHandsItsRoomToTheLevelAndMovesTheRevivePoint) {
    Loaded l;
    Load(l, R"j({"id": 1, "name": "arena", "type": "RoomTrigger", "x": 640, "y": 0, "width": 640, "height": 384,
       "properties": [{"name": "checkPoint", "type": "object", "value": 95}]})j");
    ASSERT_TRUE(l.result.ok()) << l.result.error;
    // The arena runs for a moment without a ball, so the body made next counts as a fresh entry
    // rather than something present from the start.
    l.scene.Run(0.1);
    // The arena covers x 10 to 20 and y 0 to 6, so (15, 2) is inside. The checkpoint's area spans
    // x 12 to 13, well to the left, so it is the arena and not a touch of the checkpoint that
    // moves the revive point.
    GameObject* ball = l.scene.Body("Ball", {15, 2, 0}, "Ball", "Player");
    ball->AddComponent<Rigidbody2D>()->SetGravityScale(0);
    l.scene.Run(0.1);
    EXPECT_TRUE(l.Object(1)->GetComponent<RoomTrigger>()->fired());
    // The camera room set sits on the same object as the trigger, and that very component is
    // handed to the level.
    EXPECT_EQ(l.scene.controller->room.Get(), l.Object(1)->GetComponent<CameraRoomSet>());
    EXPECT_EQ(l.scene.controller->currentCheckPoint.Get(), l.Object(95)->GetComponent<CheckPoint>());
}

// The gate's set piece: the ball's entry plays the fountain, whose coins spray up and fly to the
// target; when the last is gone the callback runs its list, here the label's rise.
TEST(LevelSupportPrefabsTest, AFountainPlaysFromAnAreaAndItsEndShowsALabel) {
    Loaded l;
    // The chain runs by name and id: the zone's entry calls gold.Play, the callback is tied to
    // object 2 and calls label.Show when the effect ends. The zone and the callback both point at
    // objects further down the list.
    Load(l, R"j(
      {"id": 1, "name": "zone", "type": "TriggerArea", "x": 896, "y": 64, "width": 128, "height": 256,
       "properties": [{"name": "onEnter", "type": "string", "value": "gold.Play"}, {"name": "once", "type": "bool", "value": true}]},
      {"id": 2, "name": "gold", "type": "ParticleGold", "x": 640, "y": 320, "point": true,
       "properties": [{"name": "count", "type": "int", "value": 12}, {"name": "target", "type": "object", "value": 96}]},
      {"id": 3, "type": "ParticleCallback", "x": 0, "y": 0, "point": true,
       "properties": [{"name": "target", "type": "object", "value": 2}, {"name": "completeEvent", "type": "string", "value": "label.Show"}]},
      {"id": 4, "name": "label", "type": "CoinValueText", "x": 640, "y": 128, "point": true,
       "properties": [{"name": "value", "type": "int", "value": 12}]})j");
    ASSERT_TRUE(l.result.ok()) << l.result.error;
    auto* gold = l.Object(2)->GetComponent<ParticleGold>();
    auto* fountain = l.Object(2)->GetComponent<ParticleSystem>();
    ASSERT_TRUE(gold && fountain);
    EXPECT_EQ(gold->transformTarget.Get(), l.Object(96));
    GameObject* label = l.Object(4);
    EXPECT_FALSE(label->activeSelf()) << "hidden until shown";
    EXPECT_EQ(label->GetComponent<TextMesh>()->text, "+12");

    l.scene.Run(0.1);
    EXPECT_EQ(fountain->particleCount(), 0) << "nothing before the ball comes";
    // The zone spans x 896 to 1024 in pixels, which is 14 to 16 in units, so a ball at x 15
    // appears in its middle.
    GameObject* ball = l.scene.Body("Ball", {15, 3, 0}, "Ball", "Player");
    ball->AddComponent<Rigidbody2D>()->SetGravityScale(0);
    l.scene.Run(0.1);
    // The whole count of 12 is out within 0.1 s of the entry, so the coins leave as a burst and
    // not as a stream.
    EXPECT_EQ(fountain->particleCount(), 12);
    EXPECT_FALSE(label->activeSelf());
    // Time since the ball's entry matters from here: about 0.7 s now, when coins must still be
    // alive and near the target; 1.4 s at the next check, when they must be gone with the label
    // still up; and 2.4 s at the last, when the label must be hidden. Changing the coins' life or
    // the label's rise can break these windows.
    l.scene.Run(0.6);
    const Vector3 target = l.Object(96)->transform().Position();
    // Starts far above any real distance, so if no particle is left the check below fails instead
    // of passing on an empty list.
    float nearest = 1e9f;
    for (const Particle& p : fountain->particles())
        nearest = std::min(nearest, (Vector2(p.position) - Vector2(target)).Magnitude());
    EXPECT_LT(nearest, 0.5f) << "the coins reach the target";
    l.scene.Run(0.7);  // the coins' lives are over; the label is on its way up
    EXPECT_EQ(fountain->particleCount(), 0);
    EXPECT_TRUE(label->activeSelf()) << "the fountain's end shows the label";
    // Compares x alone, since the label's height changes as it rises: 640 pixels / 64 = 10.
    EXPECT_FLOAT_EQ(label->transform().Position().x, 10.0f) << "it rises where it was placed";
    l.scene.Run(1.0);
    EXPECT_FALSE(label->activeSelf()) << "and hides once risen";
}

TEST(LevelSupportPrefabsTest, BadPropertiesStopTheLoadNamingObjectAndProperty) {
    // The says text is matched as a fragment, so it may stop before the message ends. The wrong
    // references point at Map's fixed objects: the box is a marker without a checkpoint or
    // particles, and inside is a checkpoint but no boss. For ranges, 1001 is one past the limit of
    // 1000, and speeds 5 and 2 fail on comparison with each other.
    struct Case {
        const char* object;
        const char* says;
    } cases[] = {
        {R"({"id": 1, "name": "bad", "type": "RoomTrigger", "x": 0, "y": 0, "width": 64, "height": 64,
             "properties": [{"name": "checkPoint", "type": "object", "value": 96}]})",
         "property 'checkPoint' refers to object 'box', which is not a CheckPoint"},
        {R"({"id": 1, "name": "bad", "type": "RoomTrigger", "x": 0, "y": 0, "width": 64, "height": 64,
             "properties": [{"name": "boss", "type": "object", "value": 95}]})",
         "property 'boss' refers to object 'inside', which is not a boss"},
        {R"({"id": 1, "name": "bad", "type": "CinematicView", "x": 0, "y": 0, "point": true,
             "properties": [{"name": "waitTime", "type": "float", "value": -1}]})",
         "property 'waitTime' is below 0"},
        {R"({"id": 1, "name": "bad", "type": "ShakeScreenHelper", "x": 0, "y": 0, "point": true,
             "properties": [{"name": "constantShakePreset", "type": "string", "value": "Wobble"}]})",
         "property 'constantShakePreset' names shake 'Wobble'"},
        {R"({"id": 1, "name": "bad", "type": "ResetOnBallRevive", "x": 0, "y": 0, "point": true})",
         "property 'target' is missing"},
        {R"({"id": 1, "name": "bad", "type": "ObjectTrigger", "x": 0, "y": 0, "width": 64, "height": 64,
             "properties": [{"name": "triggerExit2DEvent", "type": "string", "value": "sink.Jump"}]})",
         "property 'triggerExit2DEvent' calls 'Jump'"},
        {R"({"id": 1, "name": "bad", "type": "ParticleGold", "x": 0, "y": 0, "point": true,
             "properties": [{"name": "count", "type": "int", "value": 1001}]})",
         "property 'count' must be 1 to 1000"},
        {R"({"id": 1, "name": "bad", "type": "ParticleGold", "x": 0, "y": 0, "point": true,
             "properties": [{"name": "minSpeed", "type": "float", "value": 5}, {"name": "maxSpeed", "type": "float", "value": 2}]})",
         "property 'maxSpeed' is below minSpeed"},
        {R"({"id": 1, "name": "bad", "type": "ParticleCallback", "x": 0, "y": 0, "point": true,
             "properties": [{"name": "target", "type": "object", "value": 96}]})",
         "property 'target' refers to object 'box', which has no particle effect"},
        {R"({"id": 1, "name": "bad", "type": "ParticleCallback", "x": 0, "y": 0, "point": true})",
         "property 'target' is missing"},
        {R"({"id": 1, "name": "bad", "type": "CoinValueText", "x": 0, "y": 0, "point": true,
             "properties": [{"name": "value", "type": "int", "value": -3}]})",
         "property 'value' is below 0"},
    };
    for (const Case& c : cases) {
        // A new scene for each case, because all of them use id 1 and the name bad and nothing may
        // carry over from the previous load.
        Loaded l;
        Load(l, c.object);
        // The checks in this loop do not stop the test, so one run reports every case that fails.
        EXPECT_FALSE(l.result.ok()) << c.says;
        // This prefix is the same for all cases, so a new one must also use id 1 and the name bad.
        // The match ends at the bracket, leaving what follows it free to differ between cases.
        EXPECT_NE(l.result.error.find("object 1 'bad' ("), std::string::npos) << l.result.error;
        EXPECT_NE(l.result.error.find(c.says), std::string::npos) << l.result.error;
    }
}

}  // namespace
}  // namespace playtest
