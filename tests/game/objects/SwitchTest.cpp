/*
 * Drives two kinds of switch, a lever that is pushed over and a plate that is stood on, by passing
 * colliders to their trigger handlers. MakeLever and MakePlate build a ready switch and attach a
 * Heard, which logs its on and off events in order. Both run one frame first, so the switch has
 * settled into its starting pose before a body arrives. The tests then let the move's duration
 * pass and compare the pose, the isOn state and the log.
 */
#include <gtest/gtest.h>

#include "engine/physics/CircleCollider2D.h"
#include "game/objects/JoySwitch.h"
#include "game/objects/StandUpSwitch.h"
#include "tests/game/level/GamePlayControllerFixture.h"

namespace playtest {
namespace {

// Given to the switches as their move duration. Waiting this long plus 0.1 s sees a move finished,
// and half of it catches one under way.
constexpr float kTurnSeconds = 0.4f;

uint32_t Layers(std::initializer_list<std::string_view> names) { return Physics2D::GetMask(names); }

// Counts what the switch raises, in order.
struct Heard {
    std::vector<std::string> events;
    void Listen(Switch& s) {
        s.switchOn.AddListener([this] { events.push_back("on"); });
        s.switchOff.AddListener([this] { events.push_back("off"); });
    }
};

// A solid body (or, with trigger, an area) at x on a named layer.
Collider2D* BodyAt(LevelScene& s, const char* name, float x, const char* layer, bool trigger = false) {
    // The height of 1 matches the lever's, so a body differs from it only in x, which is what
    // tells the side of the push.
    auto* c = s.Body(name, {x, 1, 0}, layer)->GetComponent<CircleCollider2D>();
    c->SetTrigger(trigger);
    return c;
}

struct Lever {
    JoySwitch* lever = nullptr;
    GameObject* handle = nullptr;
    Heard heard;
    // The angle is local, so a lever mirrored by a negative x scale still reads 30 when on. Turns
    // to the right are expected as negative values, such as -90.
    float Angle() const { return handle->transform().LocalEulerAngles().z; }
};

Lever MakeLever(LevelScene& s, bool oneTime, float onAngle, float scaleX = 1) {
    Lever l;
    GameObject* go = s.scene->CreateObject("Lever");
    go->transform().SetPosition({3, 1, 0});
    go->transform().SetLocalScale({scaleX, 1, 1});
    l.handle = s.scene->CreateObject("Handle", go);
    l.lever = go->AddComponent<JoySwitch>();
    l.lever->switchObj = l.handle;
    l.lever->oneTime = oneTime;
    l.lever->offAngle = 0;
    l.lever->onAngle = onAngle;
    l.lever->duration = kTurnSeconds;
    l.lever->mask = Layers({"Ball", "Box"});
    l.heard.Listen(*l.lever);
    // Components need a frame to start; a push before it would reach a lever that has not yet been
    // set up.
    s.engine.RunFrames(1);
    return l;
}

TEST(JoySwitchTest, ALeverYieldsOnlyToAPushThatSendsItTheWayItTurns) {
    struct Case {
        const char* name;
        bool oneTime;
        float onAngle;
        float scaleX;
        float bodyX;  // the lever stands at 3
        float expectedAngle;
        // A push from the left sends the handle right, towards negative angles, so an on-angle of
        // 30 yields only to a body on the right, and mirroring swaps the sides. A one-time lever
        // does not use its on-angle of 30 here: it falls a full 90 away from the body, whichever
        // side that is on.
        bool expectedOn;
    } cases[] = {
        {"turning left, pushed from the left: refused", false, 30, 1, 2, 0, false},
        {"turning left, pushed from the right: turns", false, 30, 1, 4, 30, true},
        {"mirrored, pushed from the right: refused", false, 30, -1, 4, 0, false},
        {"mirrored, pushed from the left: turns", false, 30, -1, 2, 30, true},
        {"upright on-angle, from either side", false, 0, 1, 2, 0, true},
        {"one-time, pushed from the left: falls right", true, 30, 1, 2, -90, true},
        {"one-time, pushed from the right: falls left", true, 30, 1, 4, 90, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LevelScene s({.withBall = false});
        Lever l = MakeLever(s, c.oneTime, c.onAngle, c.scaleX);
        l.lever->TriggerEnter(BodyAt(s, "Body", c.bodyX, "Ball"));
        s.Run(kTurnSeconds + 0.1);
        EXPECT_NEAR(l.Angle(), c.expectedAngle, 0.01f);
        EXPECT_EQ(l.lever->isOn, c.expectedOn);
        // A refused push must leave the log empty, not merely the angle unchanged.
        EXPECT_EQ(l.heard.events, c.expectedOn ? std::vector<std::string>{"on"} : std::vector<std::string>{});
    }
}

TEST(JoySwitchTest, OnlySolidBodiesOnTheMaskPushIt) {
    struct Case {
        const char* name;
        const char* layer;
        bool trigger;
        bool pushes;
    } cases[] = {
        {"the ball", "Ball", false, true},
        {"a box", "Box", false, true},
        {"the ball's magnet area", "BallArea", true, false},
        {"a bullet", "Bullet", false, false},
        {"an area on the ball's layer", "Ball", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LevelScene s({.withBall = false});
        // With -30 as the on-angle, a body at x 2 pushes the way the lever turns. A refusal can
        // therefore come only from its layer or from its being a trigger, and the last case
        // separates the two by using an accepted layer.
        Lever l = MakeLever(s, false, -30);
        l.lever->TriggerEnter(BodyAt(s, "Body", 2, c.layer, c.trigger));
        s.Run(kTurnSeconds + 0.1);
        EXPECT_EQ(l.lever->isOn, c.pushes);
    }
}

TEST(JoySwitchTest, PushesWhileTurningAreIgnoredAndTheNextTurnGoesBack) {
    LevelScene s({.withBall = false});
    Lever l = MakeLever(s, false, -30);
    // Off and on now lean to opposite sides, so the turn back ends at 30 and cannot be mistaken
    // for a return to the starting 0.
    l.lever->offAngle = 30;
    Collider2D* fromLeft = BodyAt(s, "Left", 2, "Ball");
    l.lever->TriggerEnter(fromLeft);
    s.Run(kTurnSeconds / 2);
    EXPECT_TRUE(l.lever->turning());
    l.lever->TriggerEnter(fromLeft);
    l.lever->TriggerEnter(fromLeft);
    // With the 0.2 s already run this makes 0.6 s, past the end of the 0.4 s turn. Had the two
    // extra pushes been queued or answered, the log would hold more than one event.
    s.Run(kTurnSeconds);
    EXPECT_EQ(l.heard.events, std::vector<std::string>{"on"});
    EXPECT_NEAR(l.Angle(), -30, 0.01f);
    // On, it leans the other way: the same side cannot push it back, the other side can.
    l.lever->TriggerEnter(fromLeft);
    s.Run(kTurnSeconds + 0.1);
    EXPECT_TRUE(l.lever->isOn);
    l.lever->TriggerEnter(BodyAt(s, "Right", 4, "Ball"));
    s.Run(kTurnSeconds + 0.1);
    EXPECT_EQ(l.heard.events, (std::vector<std::string>{"on", "off"}));
    EXPECT_NEAR(l.Angle(), 30, 0.01f);
}

TEST(JoySwitchTest, AOneTimeLeverWorksOnce) {
    LevelScene s({.withBall = false});
    Lever l = MakeLever(s, true, 30);
    l.lever->TriggerEnter(BodyAt(s, "Left", 2, "Ball"));
    s.Run(kTurnSeconds + 0.1);
    // Were it still movable, this push from the right would throw the handle to 90, so an angle of
    // -90 proves it spent.
    l.lever->TriggerEnter(BodyAt(s, "Right", 4, "Ball"));
    s.Run(kTurnSeconds + 0.1);
    EXPECT_NEAR(l.Angle(), -90, 0.01f);
    EXPECT_EQ(l.heard.events, std::vector<std::string>{"on"});
}

struct Plate {
    StandUpSwitch* plate = nullptr;
    GameObject* button = nullptr;
    Heard heard;
    float Y() const { return button->transform().LocalPosition().y; }
};

Plate MakePlate(LevelScene& s) {
    Plate p;
    GameObject* go = s.scene->CreateObject("Plate");
    go->transform().SetPosition({3, 0, 0});
    p.button = s.scene->CreateObject("Button", go);
    // The two markers only lend the button its heights, 0.2 when up and 0.05 when pressed. The
    // switch is expected to hide both and to put the button at the upper one within the first
    // frame.
    GameObject* off = s.scene->CreateObject("Off", go);
    off->transform().SetLocalPosition({0, 0.2f, 0});
    GameObject* on = s.scene->CreateObject("On", go);
    on->transform().SetLocalPosition({0, 0.05f, 0});
    p.plate = go->AddComponent<StandUpSwitch>();
    p.plate->switchObj = p.button;
    p.plate->off = off;
    p.plate->on = on;
    p.plate->duration = kTurnSeconds;
    p.plate->mask = Layers({"Ball", "Box"});
    p.heard.Listen(*p.plate);
    s.engine.RunFrames(1);
    EXPECT_FALSE(off->activeSelf());
    EXPECT_FALSE(on->activeSelf());
    EXPECT_NEAR(p.Y(), 0.2f, 1e-4f);
    return p;
}

// The plate counts the bodies on it and rises only when the count returns to 0, so the first exit
// must change neither its state nor its height.
TEST(StandUpSwitchTest, TwoBodiesOnThePlateTheFirstLeavingKeepsItPressed) {
    LevelScene s({.withBall = false});
    Plate p = MakePlate(s);
    Collider2D* ball = BodyAt(s, "Ball", 3, "Ball");
    Collider2D* box = BodyAt(s, "Box", 3, "Box");
    p.plate->TriggerEnter(ball);
    p.plate->TriggerEnter(box);
    s.Run(kTurnSeconds + 0.1);
    EXPECT_NEAR(p.Y(), 0.05f, 1e-4f);
    EXPECT_TRUE(p.plate->isOn);
    p.plate->TriggerExit(ball);
    s.Run(kTurnSeconds + 0.1);
    EXPECT_TRUE(p.plate->isOn);
    EXPECT_NEAR(p.Y(), 0.05f, 1e-4f);
    p.plate->TriggerExit(box);
    s.Run(kTurnSeconds + 0.1);
    EXPECT_FALSE(p.plate->isOn);
    EXPECT_NEAR(p.Y(), 0.2f, 1e-4f);
    EXPECT_EQ(p.plate->bodiesOn(), 0);
    // The second body on restarted the press: the switch heard "on" once per finished move.
    EXPECT_EQ(p.heard.events, (std::vector<std::string>{"on", "off"}));
}

TEST(StandUpSwitchTest, AreasAndBulletsNeitherPressNorReleaseIt) {
    LevelScene s({.withBall = false});
    Plate p = MakePlate(s);
    Collider2D* ball = BodyAt(s, "Ball", 3, "Ball");
    // The magnet is both a trigger and off the mask, while the bullet is solid and fails on its
    // layer alone.
    Collider2D* magnet = BodyAt(s, "Magnet", 3, "BallArea", true);
    Collider2D* bullet = BodyAt(s, "Bullet", 3, "Bullet");
    p.plate->TriggerEnter(magnet);
    p.plate->TriggerEnter(bullet);
    s.Run(kTurnSeconds + 0.1);
    EXPECT_FALSE(p.plate->isOn);
    EXPECT_EQ(p.plate->bodiesOn(), 0);
    p.plate->TriggerEnter(ball);
    s.Run(kTurnSeconds + 0.1);
    // The magnet area leaving while the ball stays must not let the plate up.
    p.plate->TriggerExit(magnet);
    // Exits go through the same filter as entries. If either of these were counted, the total
    // would fall below the ball's 1 and the plate would come up under it.
    p.plate->TriggerExit(bullet);
    s.Run(kTurnSeconds + 0.1);
    EXPECT_TRUE(p.plate->isOn);
    EXPECT_EQ(p.plate->bodiesOn(), 1);
}

TEST(StandUpSwitchTest, AHopOffBeforeThePlateArrivesFlipsNothing) {
    LevelScene s({.withBall = false});
    Plate p = MakePlate(s);
    Collider2D* ball = BodyAt(s, "Ball", 3, "Ball");
    p.plate->TriggerEnter(ball);
    s.Run(kTurnSeconds / 2);
    p.plate->TriggerExit(ball);
    // The press was cut off at 0.2 of its 0.4 s. Events are raised when a move ends, so the
    // abandoned press reports nothing and isOn stays false.
    s.Run(kTurnSeconds + 0.1);
    EXPECT_FALSE(p.plate->isOn);
    EXPECT_NEAR(p.Y(), 0.2f, 1e-4f);
    // The release move ends by raising "off", even though "on" never came.
    EXPECT_EQ(p.heard.events, std::vector<std::string>{"off"});
}

}  // namespace
}  // namespace playtest
