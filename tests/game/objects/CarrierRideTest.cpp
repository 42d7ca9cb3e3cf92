// The real ball riding each kind of carrier for ten seconds of game time, built from a map as a
// level builds it: it stays on top, moves with the carrier without jitter, keeps its own size,
// and is let go when it jumps off, dies or revives.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/ball/BallController.h"
#include "game/objects/Platform.h"
#include "game/objects/TriggerMoving.h"
#include "game/prefabs/LevelSupportPrefabs.h"
#include "game/prefabs/MarkerPrefabs.h"
#include "game/prefabs/MovingPrefabs.h"
#include "tests/game/prefabs/LoadedMap.h"

namespace playtest {
namespace {

// 64 px tiles, 40 x 20 units; the fixture's own floor lies at y = 0, far below the rides.
std::string Map(const std::string& objects) {
    // Map pixels count downwards from the top, so world y is 20 - pixels / 64. The start point at
    // 1216 lies 19 tiles down, which is 1 unit above the floor.
    return R"({"orientation": "orthogonal", "width": 40, "height": 20, "tilewidth": 64, "tileheight": 64,
  "layers": [{"type": "objectgroup", "name": "objects", "objects": [
    {"id": 99, "name": "start", "type": "StartLevel", "x": 0, "y": 1216, "point": true},)" +
           objects + "]}]}";
}

// A platform 2.5 x 0.5 units with its centre at (x, y) in world units, as map JSON.
std::string PlatformAt(int id, float x, float y, const std::string& more = "") {
    // Turns the centre into the object's top left corner, by half of 160 and half of 32 pixels.
    // For (5, 8) that gives 240 and 752. The paths that begin at pixel (320, 768) start at this
    // same centre, so the platform does not jump when its mover takes over.
    const float px = x * 64 - 80, py = (20 - y) * 64 - 16;
    // Whatever is passed in more lands right after the height, so it must begin with a comma. It
    // may also close this object and open the next one, as long as the last brace is left to this
    // line.
    return R"({"id": )" + std::to_string(id) + R"(, "name": "ride", "type": "Platform", "x": )" + std::to_string(px) +
           R"(, "y": )" + std::to_string(py) + R"(, "width": 160, "height": 32)" + more + "}";
}

// A loaded map together with the ball and the platform it is to ride. Loading needs a registry
// that knows every object type used in the map, which is why three sets of prefabs are registered.
struct Ride {
    Loaded l{{.withBall = true}};
    GameObject* ball = nullptr;
    GameObject* platform = nullptr;

    Ride(const std::string& objects, int platformId) {
        PrefabRegistry registry;
        RegisterMarkerPrefabs(registry);
        RegisterLevelSupportPrefabs(registry);
        RegisterMovingPrefabs(registry);
        l.Load(Map(objects), registry, "ride");
        // A failed load leaves both pointers null, so a test must assert l.result before it uses
        // the ride.
        if (!l.result.ok()) return;
        ball = l.scene.ballObj;
        // An id that is not in the map, such as the conveyor's -1, boards nothing. The caller then
        // has to find the platform and call Board before Riding or Offset.
        if (GameObject* ride = l.Object(platformId)) Board(ride);
    }
    void Board(GameObject* ride) {
        platform = ride;
        const Vector3 top = platform->transform().Position();
        // At rest the ball's centre is 0.25 + 0.5 = 0.75 above the plate's, so 0.8 lets it fall
        // the last 0.05 and land by a real contact.
        ball->transform().SetPosition({top.x, top.y + 0.8f, 0});
        // Drops the speed gained before boarding, which could otherwise knock the ball off or
        // spoil the landing.
        ball->GetComponent<Rigidbody2D>()->SetVelocity({0, 0});
    }
    // The platform's own record of its passenger is asked, not the ball's position: a ball could
    // lie on top without being carried.
    bool Riding() const { return platform->GetComponent<Platform>()->child.Get() == ball; }
    Vector3 Offset() const { return ball->transform().Position() - platform->transform().Position(); }
};

// Each carrier moves in another way, but the same limits hold for all of them. The limits apply to
// the ball's place relative to the platform, so the carrier's path does not matter.
TEST(CarrierRideTest, TheBallRidesEachCarrierForTenSecondsAndStaysOnIt) {
    // A path of 6 by 4 units: 384 pixels to the right, and 256 up, which is negative because map y
    // runs downwards.
    const std::string square = R"("polyline": [{"x": 0, "y": 0}, {"x": 384, "y": 0}, {"x": 384, "y": -256}, {"x": 0, "y": -256}])";
    struct Case {
        const char* name;
        std::string objects;
        int platformId;
        std::function<void(Ride&, double)> drive;  // at each second
    };
    // The paths differ in what they put to the test: corners, eased reversals, starting and
    // stopping, a carrier made by the conveyor itself, and a turning parent. In the last one the
    // arm turns about (10, 10) with the seat 3 units out at (13, 10), and fixedRotation keeps the
    // plate level under the ball.
    const std::vector<Case> cases = {
        {"round a loop", PlatformAt(1, 5, 8) + R"j(, {"id": 2, "type": "AutoMoving", "x": 320, "y": 768, )j" + square +
                             R"j(, "properties": [{"name": "target", "type": "object", "value": 1}]})j",
         1, {}},
        {"a lift back and forth with eased steps",
         PlatformAt(1, 5, 6) + R"j(, {"id": 2, "type": "AutoMovingPivotPlatform", "x": 320, "y": 896,
           "polyline": [{"x": 0, "y": 0}, {"x": 0, "y": -384}],
           "properties": [{"name": "target", "type": "object", "value": 1}, {"name": "openEnded", "type": "bool", "value": true},
                          {"name": "curve", "type": "string", "value": "InOutSine"}, {"name": "reserveCurve", "type": "string", "value": "InOutSine"}]})j",
         1, {}},
        {"a switched walker on and off", PlatformAt(1, 5, 8) + R"j(, {"id": 2, "name": "door", "type": "TriggerMoving", "x": 320, "y": 768, )j" +
                                             square + R"j(, "properties": [{"name": "target", "type": "object", "value": 1}]})j",
         1,
         [](Ride& r, double t) {
             auto* walker = r.l.Object(2)->GetComponent<TriggerMoving>();
             // Comparing doubles with == works here because drive is called only on whole seconds:
             // frame 60 gives exactly 1.0 and frame 360 exactly 6.0.
             if (t == 1) walker->Active();
             if (t == 6) walker->DeActive();
         }},
        {"a conveyor carrier", R"j({"id": 2, "name": "belt", "type": "MovingLoop", "x": 192, "y": 640,
           "polyline": [{"x": 0, "y": 0}, {"x": 1600, "y": 0}],
           "properties": [{"name": "totalTarget", "type": "int", "value": 1}, {"name": "speed", "type": "float", "value": 2}]})j",
         -1, {}},
        {"a level seat on a turning arm", R"j({"id": 3, "name": "arm", "type": "Marker", "x": 640, "y": 640, "point": true},
           {"id": 4, "type": "AutoRotate", "x": 0, "y": 0, "point": true,
            "properties": [{"name": "target", "type": "object", "value": 3}, {"name": "openEnded", "type": "bool", "value": false},
                           {"name": "rotatePoints", "type": "string", "value": "0:0, 120:0, 240:0"},
                           {"name": "rotateSpeed", "type": "float", "value": 0.5}]}, )j" +
                                              PlatformAt(1, 13, 10, R"j(, "properties": [{"name": "mount", "type": "object", "value": 3},
               {"name": "fixedRotation", "type": "bool", "value": true}])j"),
         1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ride r(c.objects, c.platformId);
        ASSERT_TRUE(r.l.result.ok()) << r.l.result.error;
        // The conveyor's one carrier: its platform is the ride.
        if (c.platformId < 0) r.Board(r.l.Object(2)->GetComponentsInChildren<Platform>().front()->gameObject());
        r.l.scene.Run(0.5);  // lands
        ASSERT_TRUE(r.Riding()) << "carried once it has landed";
        // Taken after the landing, so the short drop onto the plate does not count as jitter.
        Vector3 last = r.Offset();
        // Both limits start far outside the range, so the first frame replaces them.
        float worstStep = 0, lowest = 1e9f, highest = -1e9f;
        int framesOff = 0;
        // 600 frames at 60 a second are the ten seconds.
        for (int frame = 1; frame <= 600; ++frame) {
            if (c.drive && frame % 60 == 0) c.drive(r, frame / 60.0);
            r.l.scene.engine.RunFrames(1);
            const Vector3 offset = r.Offset();
            // The offset is relative to the platform, so shared motion cancels out. If the plate
            // moved 0.05 in a frame and the ball followed one frame late, the step would be 0.05
            // and break the limit of 0.02.
            worstStep = std::max(worstStep, (offset - last).Magnitude());
            lowest = std::min(lowest, offset.y);
            highest = std::max(highest, offset.y);
            last = offset;
            // Counted instead of asserted, so one lost frame does not hide the measurements of the
            // rest.
            if (!r.Riding()) ++framesOff;
            // The world scale, because a carried ball hangs under another object and could take on
            // that object's scale. It is checked in each frame, so a short change cannot slip
            // through.
            const Vector3 scale = r.ball->transform().LossyScale();
            ASSERT_NEAR(scale.x, 1.0f, 1e-4f) << "frame " << frame;
            ASSERT_NEAR(scale.y, 1.0f, 1e-4f) << "frame " << frame;
        }
        EXPECT_EQ(framesOff, 0);
        // Resting on a 0.5-unit plate the ball's centre stays 0.75 above the plate's.
        EXPECT_GT(lowest, 0.7f) << "never sinks into the carrier";
        EXPECT_LT(highest, 0.8f) << "never hops off it";
        EXPECT_LT(worstStep, 0.02f) << "no jitter: it moves with the carrier";
    }
}

// Three separate ways to let go, all while the platform is still moving. Releasing means both that
// the platform forgets the ball and that the ball has no parent left, or it would go on being
// dragged along.
TEST(CarrierRideTest, TheRideEndsWhenTheBallJumpsDiesOrRevives) {
    const std::string walker = R"j(, {"id": 2, "type": "AutoMoving", "x": 320, "y": 768,
       "polyline": [{"x": 0, "y": 0}, {"x": 384, "y": 0}], "properties": [{"name": "target", "type": "object", "value": 1},
       {"name": "openEnded", "type": "bool", "value": true}, {"name": "speed", "type": "float", "value": 1}]})j";
    struct Case {
        const char* name;
        // What ends the ride. The revive case fires the controller's event alone, with the ball
        // alive and still in contact, so the release cannot come from the ball having left the
        // plate.
        std::function<void(Ride&)> act;
    };
    const Case cases[] = {
        {"jumps", [](Ride& r) { r.l.scene.ball->Jump(false); }},
        {"dies", [](Ride& r) { r.l.scene.ball->Damage(DamageType::Object, 100, nullptr, true); }},
        {"revives", [](Ride& r) { r.l.scene.controller->onRevive.Invoke(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ride r(PlatformAt(1, 5, 8) + walker, 1);
        ASSERT_TRUE(r.l.result.ok()) << r.l.result.error;
        r.l.scene.Run(0.5);
        // Without this check a ball that was never carried would pass the test.
        ASSERT_TRUE(r.Riding());
        c.act(r);
        r.l.scene.Run(0.3);
        EXPECT_FALSE(r.Riding());
        EXPECT_EQ(r.ball->parent(), nullptr) << "back at the top of the scene";
    }
}

TEST(CarrierRideTest, OnlyABallLandingOnTopIsCarried) {
    // A ball of radius 0.5 comes to rest with its origin `above` the plate's: 0.5 on a plate
    // with no thickness is not on top; 0.7 on a plate 0.4 thick is.
    struct Case {
        float above;
        bool carried;
    } cases[] = {{0.51f, false}, {0.7f, true}};
    for (const Case& c : cases) {
        LevelScene s({.withBall = false});
        GameObject* plate = s.scene->CreateObject("Plate");
        plate->transform().SetPosition({0, 5, 0});
        // The thickness that puts the resting ball at the wanted height: for 0.7 it is 2 * 0.2 =
        // 0.4, so 0.2 + 0.5 = 0.7. For 0.51 the plate is 0.02 thick, close to none but still a
        // valid box.
        plate->AddComponent<BoxCollider2D>()->SetSize({3, 2 * (c.above - 0.5f)});
        auto* platform = plate->AddComponent<Platform>();
        // Starts 0.05 above its resting height, so that it falls and makes a new contact.
        GameObject* ball = s.Body("Ball", {0, 5 + c.above + 0.05f, 0}, "Ball", "Player");
        // A trigger would pass through the plate instead of landing on it.
        ball->GetComponent<CircleCollider2D>()->SetTrigger(false);
        ball->AddComponent<Rigidbody2D>();
        s.Run(0.1);
        EXPECT_EQ(platform->child.Get() == ball, c.carried) << c.above;
        // A ball that was not picked up has nothing to release.
        if (!c.carried) continue;
        // Moved away without a jump, so the end of the contact itself must free it.
        ball->transform().SetPosition({10, 12, 0});
        s.Run(0.1);
        EXPECT_FALSE(platform->child.Get()) << "leaving the contact releases it";
        EXPECT_EQ(ball->parent(), nullptr);
    }
}

TEST(CarrierRideTest, AScaledCarrierDoesNotScaleItsRider) {
    LevelScene s({.withBall = false});
    GameObject* plate = s.scene->CreateObject("Plate");
    plate->transform().SetPosition({0, 5, 0});
    // The ball hangs under the platform while it is carried. Without a correction it would be
    // stretched to three times its width and squeezed to half its height.
    plate->transform().SetLocalScale({3, 0.5f, 1});  // a unit box drawn 3 x 0.5 by scaling it
    plate->AddComponent<BoxCollider2D>()->SetSize({1, 1});
    auto* platform = plate->AddComponent<Platform>();
    GameObject* ball = s.Body("Ball", {0, 5.8f, 0}, "Ball", "Player");
    ball->GetComponent<CircleCollider2D>()->SetTrigger(false);
    ball->AddComponent<Rigidbody2D>();
    s.Run(0.3);
    ASSERT_EQ(platform->child.Get(), ball);
    // Both the drawn scale and the collider's radius are checked, since a ball that looks right
    // could still collide at the wrong size.
    const Vector3 scale = ball->transform().LossyScale();
    EXPECT_NEAR(scale.x, 1.0f, 1e-4f);
    EXPECT_NEAR(scale.y, 1.0f, 1e-4f);
    EXPECT_NEAR(ball->GetComponent<CircleCollider2D>()->radius(), 0.5f, 1e-4f);
    // The plate's top is at 5 + 0.25 and the radius adds 0.5, which makes 5.75.
    EXPECT_NEAR(ball->transform().Position().y, 5.75f, 0.03f) << "rests on the plate, not in or above it";
}

// The ball has to keep the platform's sideways speed when it is let go. In one second at speed 3
// the plate moves 3 units but reaches only 1.25 to each side of its centre, so a ball going
// straight up would miss it.
TEST(CarrierRideTest, ABallJumpingOffAPlatformMovingAcrossComesDownOnItAgain) {
    Ride r(PlatformAt(1, 5, 8) + R"j(, {"id": 2, "type": "AutoMoving", "x": 320, "y": 768,
       "polyline": [{"x": 0, "y": 0}, {"x": 1280, "y": 0}], "properties": [{"name": "target", "type": "object", "value": 1},
       {"name": "openEnded", "type": "bool", "value": true}, {"name": "speed", "type": "float", "value": 3}]})j",
           1);
    ASSERT_TRUE(r.l.result.ok()) << r.l.result.error;
    r.l.scene.Run(0.5);
    ASSERT_TRUE(r.Riding());
    r.l.scene.ball->Jump(false);
    r.l.scene.Run(0.3);
    r.l.scene.ball->Jump(true);
    // Checked in mid-air, so that the ride found at the end must be a new landing and not the
    // first one never released.
    EXPECT_FALSE(r.Riding()) << "in the air";
    r.l.scene.Run(1.0);
    EXPECT_TRUE(r.Riding()) << "landed on the platform again, which went on 3 units meanwhile";
    // Back at the resting height of 0.75 over the plate's centre, so it stands on top and is not
    // caught at the side.
    EXPECT_NEAR(r.Offset().y, 0.75f, 0.05f);
}

}  // namespace
}  // namespace playtest
