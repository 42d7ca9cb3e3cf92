/*
 * Puts beam-casting objects into a small simulated level and checks where each beam stops and what
 * it does to the thing it reaches. Helper functions build the walls, emitters and targets, wire
 * the components' public fields by hand and hand the pieces back in a struct, so a test can
 * inspect them after stepping the engine. Game time moves only through the run calls, so a changed
 * wall or emitter shows in the beam after the next run. The ice tests chain two objects: the light
 * has to reach the water before the ice begins to count its half second.
 */
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "game/ball/BallHealth.h"
#include "game/objects/Ice.h"
#include "game/objects/LaserGun.h"
#include "game/objects/LightFreezeWater.h"
#include "game/objects/LightRay.h"
#include "tests/game/level/GamePlayControllerFixture.h"

namespace playtest {
namespace {

constexpr float kBeamY = 0.5f;  // the height of the ball's centre on the fixture's floor

// The size is the full width and height, so the default wall reaches 0.2 to each side of x. A beam
// coming from the left towards a wall at 3 therefore stops at 2.8.
GameObject* Wall(LevelScene& s, float x, float y = kBeamY, Vector2 size = {0.4f, 3}) {
    GameObject* w = s.scene->CreateObject("Wall");
    w->SetLayer(Physics2D::NameToLayer("Wall"));
    w->transform().SetPosition({x, y, 0});
    w->AddComponent<BoxCollider2D>()->SetSize(size);
    return w;
}

// A start point at (x, y) whose up direction is turned by degrees (-90: to the right).
GameObject* Emitter(LevelScene& s, Vector3 at, float degrees) {
    GameObject* start = s.scene->CreateObject("StartPoint");
    start->transform().SetPosition(at);
    // With 0 the emitter keeps pointing up, and with 180 it points down, as the light tests use
    // it.
    start->transform().SetLocalEulerAngles({0, 0, degrees});
    return start;
}

// Plain pointers to objects made in the scene; they are of use only while that LevelScene lives.
struct Laser {
    LaserGun* gun = nullptr;
    LineRenderer* line = nullptr;
    GameObject* end = nullptr;
    GameObject* onState = nullptr;
    GameObject* offState = nullptr;
};

// Builds a laser at x -5 that shines right at the height of the ball's centre, so the beam's line
// passes through a ball standing at x 0.
Laser MakeLaser(LevelScene& s, bool on) {
    Laser l;
    GameObject* go = s.scene->CreateObject("Laser");
    go->transform().SetPosition({-5, kBeamY, 0});
    l.onState = s.scene->CreateObject("On", go);
    l.offState = s.scene->CreateObject("Off", go);
    l.line = go->AddComponent<LineRenderer>();
    l.end = s.scene->CreateObject("End");
    l.gun = go->AddComponent<LaserGun>();
    l.gun->laserLine = l.line;
    l.gun->startPoint = Emitter(s, {-5, kBeamY, 0}, -90);
    l.gun->end = l.end;
    l.gun->onState = l.onState;
    l.gun->offState = l.offState;
    // Two masks with separate jobs: this one picks what stops the beam, the next one who gets
    // hurt. The ball is not in this mask, so the beam runs on past it to the wall behind.
    l.gun->layerMask = Physics2D::GetMask({"Wall", "Ground"});
    l.gun->damageMask = Physics2D::GetMask({"Ball"});
    // Starting from x -5, a reach of 20 puts the end of an unblocked beam at x 15.
    l.gun->_maxDistance = 20;
    // The field is set without TurnOn or TurnOff, so the test reads the on and off objects only
    // after some frames have run.
    l.gun->isOn = on;
    return l;
}

// Note the case without a wall: the beam is drawn through the ball to x 15, yet the ball keeps its
// health. Being on, playing and crossing the ball is not enough; the beam must also have ended on
// something.
TEST(LaserGunTest, HurtsTheBallOnlyWithinTheBeamWhileOnAndPlaying) {
    struct Case {
        const char* name;
        std::optional<float> wallX;  // the ball stands at x 0, the laser at -5
        bool on;
        bool paused;
        bool hurts;
        // The near face of the wall, 0.2 before its centre: 3 - 0.2 = 2.8 and -2 - 0.2 = -2.2.
        float beamEndX;
    } cases[] = {
        {"wall beyond the ball", 3.0f, true, false, true, 2.8f},
        {"wall before the ball: the beam stops there", -2.0f, true, false, false, -2.2f},
        {"nothing within reach", std::nullopt, true, false, false, 15.0f},
        {"switched off", 3.0f, false, false, false, 2.8f},
        {"level paused", 3.0f, true, true, false, 2.8f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new level for each case, so lost health, a pause or a wall cannot carry over into the
        // next one.
        LevelScene s;
        ASSERT_EQ(s.controller->gameState, GameState::Playing);
        if (c.wallX) Wall(s, *c.wallX);
        Laser l = MakeLaser(s, c.on);
        if (c.paused) s.controller->Pause();
        const int hpBefore = s.ball->health->currentHp;
        s.engine.RunFrames(3);
        // Compares only whether health fell, since three frames may cost more than one point. The
        // next test pins the amount for a single frame.
        EXPECT_EQ(s.ball->health->currentHp < hpBefore, c.hurts);
        // Off or on, the beam is traced and drawn to where it stops.
        ASSERT_EQ(l.line->positionCount(), 2);
        EXPECT_NEAR(l.line->GetPosition(1).x, c.beamEndX, 1e-3f);
        EXPECT_NEAR(l.end->transform().Position().x, c.beamEndX, 1e-3f);
        EXPECT_EQ(l.onState->activeSelf(), c.on);
        EXPECT_EQ(l.offState->activeSelf(), !c.on);
    }
}

TEST(LaserGunTest, TurningItOnAndOffFollowsTheSwitch) {
    LevelScene s;
    Wall(s, 3);
    Laser l = MakeLaser(s, false);
    s.engine.RunFrames(2);
    const int hp = s.ball->health->currentHp;
    l.gun->TurnOn();
    s.engine.RunFrames(1);
    // Exactly one point for the one frame that ran since TurnOn.
    EXPECT_EQ(s.ball->health->currentHp, hp - 1);
    EXPECT_TRUE(l.onState->activeSelf());
    l.gun->TurnOff();
    // No frame runs between TurnOff and this check, so the call itself has to swap the two state
    // objects.
    EXPECT_FALSE(l.onState->activeSelf());
    EXPECT_TRUE(l.offState->activeSelf());
}

TEST(LightRayTest, EndsOnTheFirstThingItMeetsOrAtItsFullLength) {
    LevelScene s({.withBall = false});
    GameObject* go = s.scene->CreateObject("Light");
    auto* ray = go->AddComponent<LightRay>();
    ray->startPoint = Emitter(s, {0, 5, 0}, 0);  // straight up
    ray->end = s.scene->CreateObject("End");
    ray->layerMask = Physics2D::GetMask({"Wall"});
    s.engine.RunFrames(1);
    ASSERT_TRUE(ray->lastBeam());
    // Nothing is in the way yet, so a beam that meets nothing must still be recorded, at its full
    // length.
    EXPECT_NEAR(ray->lastBeam()->end.y, 5 + LightRay::kDefaultMaxDistance, 1e-2f);
    EXPECT_FLOAT_EQ(ray->lastBeam()->end.z, BeamTrace::kEndDepth);
    // Both walls stand in the beam's path. The nearer one must win: its lower face is at 9 - 0.5 =
    // 8.5, while the farther one would give 11.5.
    Wall(s, 0, 9, {4, 1});
    Wall(s, 0, 12, {4, 1});
    s.engine.RunFrames(2);
    EXPECT_NEAR(ray->end->transform().Position().y, 8.5f, 1e-3f);
}

struct Freezer {
    LightFreezeWater* light = nullptr;
    GameObject* start = nullptr;
    Ice* ice = nullptr;
    SpriteRenderer* iceSprite = nullptr;
    BoxCollider2D* iceBox = nullptr;
};

// Water from x 2 to 6 at the floor's height, and a freezing light above it shining down.
Freezer MakeFreezer(LevelScene& s, bool on) {
    Freezer f;
    GameObject* water = s.scene->CreateObject("Ice");
    water->SetLayer(Physics2D::NameToLayer("Water"));
    water->transform().SetPosition({4, 0, 0});
    f.iceBox = water->AddComponent<BoxCollider2D>();
    f.iceBox->SetSize({4, 1});
    // A trigger lets bodies pass, which is the unfrozen state the tests start from.
    f.iceBox->SetTrigger(true);
    f.iceSprite = water->AddComponent<SpriteRenderer>();
    // Starts fully transparent, so the tests can read the alpha as the progress of freezing and
    // melting.
    f.iceSprite->color = {1, 1, 1, 0};
    f.ice = water->AddComponent<Ice>();
    f.ice->iceRenderer = f.iceSprite;
    // Bodies on these layers keep the ice from turning solid while they are inside it.
    f.ice->blockMask = Physics2D::GetMask({"Ball"});
    GameObject* go = s.scene->CreateObject("Freezer");
    f.light = go->AddComponent<LightFreezeWater>();
    f.start = Emitter(s, {4, 6, 0}, 180);  // straight down
    f.light->startPoint = f.start;
    f.light->layerMask = Physics2D::GetMask({"Water", "Ground"});
    f.light->isOn = on;
    return f;
}

TEST(IceTest, FrozenHalfASecondAfterTheLightComesAndMeltsHalfASecondAfterItGoes) {
    LevelScene s({.withBall = false});
    Freezer f = MakeFreezer(s, false);
    // A full second with the light off, to show that the water does not freeze by itself.
    s.Run(1.0);
    EXPECT_FALSE(f.ice->activeByLight());
    f.light->TurnOn();
    s.Run(0.3);
    EXPECT_TRUE(f.ice->activeByLight());
    // At 0.3 s the ice is already visible but still lets bodies through; it turns solid only past
    // 0.5 s, checked at 0.6 s.
    EXPECT_FALSE(f.ice->solid());
    EXPECT_GT(f.iceSprite->color.a, 0.3f);
    s.Run(0.3);
    EXPECT_TRUE(f.ice->solid());
    EXPECT_NEAR(f.iceSprite->color.a, 1.0f, 1e-4f);
    // The light sweeps away: the ice holds for half a second, then gives way at once and fades.
    f.start->transform().SetPosition({-4, 6, 0});
    s.Run(0.4);
    EXPECT_TRUE(f.ice->solid());
    // Together 0.55 s since the light left, just past the half second.
    s.Run(0.15);
    EXPECT_FALSE(f.ice->solid());
    // Solidity goes first and the colour follows, so the ice is still more than half visible here
    // although it no longer holds anything.
    EXPECT_GT(f.iceSprite->color.a, 0.5f);
    s.Run(0.5);
    EXPECT_NEAR(f.iceSprite->color.a, 0.0f, 1e-4f);
}

TEST(IceTest, NeverClosesAroundABallInsideIt) {
    LevelScene s({.withBall = false});
    Freezer f = MakeFreezer(s, false);
    GameObject* ball = s.scene->CreateObject("Ball");
    ball->SetLayer(Physics2D::NameToLayer("Ball"));
    // The ball spans y -0.3 to 0.5, inside the water's -0.5 to 0.5. Without a Rigidbody2D it stays
    // where it is put.
    ball->transform().SetPosition({4, 0.1f, 0});
    ball->AddComponent<CircleCollider2D>()->SetRadius(0.4f);
    // Beside the beam, so the light still reaches the ice.
    f.start->transform().SetPosition({5, 6, 0});
    s.Run(0.2);
    f.light->TurnOn();
    // Twice the freezing time, so only the ball can be what keeps the ice from being solid.
    s.Run(1.0);
    EXPECT_TRUE(f.ice->activeByLight());
    EXPECT_FALSE(f.ice->solid());
    ball->transform().SetPosition({4, 1.5f, 0});
    // The wait is already served: once the ball is clear, 0.1 s is enough and no new half second
    // is counted.
    s.Run(0.1);
    EXPECT_TRUE(f.ice->solid());
}

}  // namespace
}  // namespace playtest
