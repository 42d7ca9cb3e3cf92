/*
 * Places one map object per scene, drives it with a ball or with direct calls, and checks the
 * state that play would show. PropScene builds the object from map JSON, Get fetches its component
 * by the id given there (1 throughout), PlaceBall sets the ball, and Run or RunFrames advances
 * time. One water test instead wires its component by hand, to pin exact collider numbers. Cases
 * inside a loop build a fresh scene each, so no motion carries over, except for the box's sound
 * steps, which share one scene on purpose.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/BuoyancyEffector2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/render/ParticleSystem.h"
#include "game/objects/Box.h"
#include "game/objects/Car.h"
#include "game/objects/Fan.h"
#include "game/objects/Rainbow.h"
#include "game/objects/Spring.h"
#include "game/objects/Water.h"
#include "game/services/SimpleAudio.h"
#include "tests/game/objects/PropSceneFixture.h"

namespace playtest {
namespace {

TEST(SpringTest, TheBallLandingOnItIsThrownAndTheSpringBounces) {
    struct Case {
        const char* name;
        bool coil, forceJump;
        bool thrown;
    } cases[] = {
        {"coil and jump", true, true, true},
        {"no coil: the body bobs", false, true, true},
        {"no jump: it bounces but gives nothing", true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The object starts at x 4 and is 1.1 wide, so the ball placed later at x 4.55 comes down
        // on its middle.
        PropScene s({MapObjectJson(1, "Spring", 4, 0, 1.1f, 0.5f,
                                   {{"coil", "bool", c.coil ? "true" : "false"},
                                    {"forceJump", "bool", c.forceJump ? "true" : "false"}})});
        auto* spring = s.Get<Spring>(1);
        // With a coil the part that moves is the spring, which stretches; without one it is the
        // body, which dips. The loop tracks both measures on whichever part was chosen, and only
        // the matching one is checked.
        GameObject* moved = c.coil ? spring->spring.Get() : spring->obj.Get();
        // The rest pose has to be read before any frame runs, since stretch and drop are
        // differences from it.
        const Vector3 restScale = moved->transform().LocalScale(), restAt = moved->transform().LocalPosition();
        s.PlaceBall({4.55f, 1.6f});
        float top = 0, stretch = 0, drop = 0;
        for (int frame = 0; frame < 60; ++frame) {
            s.level.engine.RunFrames(1);
            top = std::max(top, s.ballAt().y);
            stretch = std::max(stretch, moved->transform().LocalScale().y - restScale.y);
            drop = std::max(drop, restAt.y - moved->transform().LocalPosition().y);
        }
        EXPECT_GT(c.coil ? stretch : drop, 0.05f) << "the spring bounced";
        // The ball starts at 1.6, so passing 4.0 takes a real throw, while staying under 1.7 means
        // it gained less than 0.1 over its starting height.
        if (c.thrown) EXPECT_GT(top, 4.0f);
        else EXPECT_LT(top, 1.7f);
    }
}

TEST(WaterTest, TheBoxAndSurfaceFollowTheWatersScale) {
    LevelScene s({.withBall = false});
    GameObject* pool = s.scene->CreateObject("Pool");
    pool->transform().SetLocalScale({6, 4, 1});
    auto* water = pool->AddComponent<Water>();
    water->water = pool;
    water->collider2D = pool->AddComponent<BoxCollider2D>();
    water->effect = pool->AddComponent<BuoyancyEffector2D>();
    water->deltaCollider = 0.5f;
    water->deltaSurface = 0.25f;
    s.engine.RunFrames(1);
    // The deltas are world lengths, divided by the pool's y scale of 4. The box loses 0.5 / 4 =
    // 0.125 of its unit height, leaving 0.875, and moves down by half of that, so its bottom stays
    // at -0.5 and its top falls to 0.375. The surface lies a further 0.25 / 4 = 0.0625 lower, at
    // 0.3125.
    EXPECT_FLOAT_EQ(water->collider2D.Get()->size().y, 0.875f);
    EXPECT_FLOAT_EQ(water->collider2D.Get()->offset().y, -0.0625f);
    EXPECT_FLOAT_EQ(water->effect.Get()->surfaceLevel, 0.3125f);
}

TEST(WaterTest, TheBallFloatsNearTheTopOfAPool) {
    PropScene s({MapObjectJson(1, "Water", 4, 0, 4, 3)});
    s.PlaceBall({6, 5});
    // Three seconds let the splash die down before sampling; the lowest and highest points are
    // then taken over 60 more frames, so a ball still bobbing widely fails even if it ends at a
    // good height.
    s.Run(3);
    float low = 99, high = -99;
    for (int frame = 0; frame < 60; ++frame) {
        s.level.engine.RunFrames(1);
        low = std::min(low, s.ballAt().y);
        high = std::max(high, s.ballAt().y);
    }
    EXPECT_GT(low, 2.3f) << "afloat, not sunk";
    EXPECT_LT(high, 3.3f) << "settled at the surface (2.8), not bouncing out";
}

TEST(FanTest, TheColumnAndItsParticlesFitTheFan) {
    PropScene s({MapObjectJson(1, "Fan", 4, 0, 3, 13.5f)}, false);
    auto* fan = s.Get<Fan>(1);
    auto* box = fan->boxCollider2D.Get();
    EXPECT_FLOAT_EQ(box->size().y, 13.5f);
    // An offset of half the height puts the column's bottom at the fan's own origin. The
    // effector's surface is expected 0.1 below the top, 13.5 - 0.1 = 13.4.
    EXPECT_FLOAT_EQ(box->offset().y, 13.5f / 2);
    EXPECT_FLOAT_EQ(fan->effector.Get()->surfaceLevel, 13.4f);
    EXPECT_FLOAT_EQ(fan->particle2.Get()->settings.startLifetime.min, 0.4f);
    EXPECT_FLOAT_EQ(fan->particle2.Get()->settings.startLifetime.max, 0.65f);
    EXPECT_FLOAT_EQ(fan->particle3.Get()->settings.startLifetime.min, 1.5f);
    EXPECT_FLOAT_EQ(fan->particle3.Get()->settings.startLifetime.max, 3.0f);
    EXPECT_FLOAT_EQ(fan->particle1.Get()->transform().LocalPosition().y, 13.5f / 2);
}

TEST(FanTest, TheWindLiftsTheBallToTheTopOfTheColumn) {
    PropScene s({MapObjectJson(1, "Fan", 4, 0, 2, 6)});
    s.PlaceBall({5, 0.5f});
    s.Run(3);
    // The column is 6 high, so the accepted band of 4.5 to 7 lies around its top and rules out
    // both a weak lift and a ball shot out of it.
    EXPECT_GT(s.ballAt().y, 4.5f);
    EXPECT_LT(s.ballAt().y, 7.0f) << "held near the top, not blown away";
}

TEST(BoxTest, APushSlidesItAgainstTheDirectionAndKeepsItsFall) {
    PropScene s({MapObjectJson(1, "Box", 4, 10, 1, 1)}, false);
    auto* box = s.Get<Box>(1);
    Rigidbody2D* body = box->rigidbody2D.Get();
    // No frame runs after this, so gravity cannot alter the -3 and the later check sees only what
    // PushBox did to it.
    body->SetVelocity({0, -3});
    box->PushBox(MoveDirection::Right, 4);
    EXPECT_FLOAT_EQ(body->velocity().x, -4);
    EXPECT_FLOAT_EQ(body->velocity().y, -3) << "a shove must not stop a falling box in the air";
    box->canPush = false;
    // An accepted push to the Left would turn x to +4. Finding -4 still there shows that clearing
    // canPush makes the call leave the body alone.
    box->PushBox(MoveDirection::Left, 4);
    EXPECT_FLOAT_EQ(body->velocity().x, -4);
}

TEST(BoxTest, ItScrapesOnlyWhileSlidingFasterThanOneUnitASecond) {
    PropScene s({MapObjectJson(1, "Box", 4, 10, 1, 1)}, false);
    auto* box = s.Get<Box>(1);
    Rigidbody2D* body = box->rigidbody2D.Get();
    // Without gravity the box hangs at height 10 and keeps the speed each step gives it, with no
    // fall or ground contact to disturb it.
    body->SetGravityScale(0);
    AudioSource* source = box->audio.Get()->source();
    // A looping silent clip cannot run out during the test, so when the source stops it is the box
    // that stopped it.
    source->clip = AudioClip::Silence("scrape", 5.0);
    source->loop = true;
    struct Step {
        float speed;
        // The steps share one box, so their order matters: they cover starting, carrying on
        // through a change of direction, stopping and starting again. Exactly 1.0 is still silent,
        // and -2.0 sounds because the size of the speed counts, not its sign.
        bool sounding;
    } steps[] = {{1.0f, false}, {1.2f, true}, {-2.0f, true}, {0.9f, false}, {1.5f, true}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.speed);
        body->SetVelocity({step.speed, 0});
        s.level.engine.RunFrames(1);
        EXPECT_EQ(box->isPlayingSound, step.sounding);
        EXPECT_EQ(source->isPlaying(), step.sounding);
    }
}

// Either contact must unfreeze the car, but only a ball that comes down on the roof becomes its
// child. The side ball has at most 1.2 units to cover at 6 units a second, so 0.4 s is enough for
// the touch.
TEST(CarTest, ASideTouchFreesItAndALandingCarriesTheBall) {
    struct Case {
        const char* name;
        Vector2 ballAt, velocity;
        bool rides;
    } cases[] = {
        {"from the side", {5.8f, 0.5f}, {6, 0}, false},
        {"onto the roof", {8.1f, 2.6f}, {0, 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PropScene s({MapObjectJson(1, "Car", 7, 0, 2.2f, 1.1f)});
        auto* car = s.Get<Car>(1);
        EXPECT_EQ(car->rigidbody2D.Get()->constraints(), kFreezeAll);
        s.PlaceBall(c.ballAt, c.velocity);
        s.Run(0.4);
        EXPECT_EQ(car->rigidbody2D.Get()->constraints(), kConstraintsNone);
        EXPECT_EQ(s.ball()->parent() == car->gameObject(), c.rides);
    }
}

TEST(CarTest, ItLetsGoOnlyOfWhatRidesIt) {
    PropScene s({MapObjectJson(1, "Car", 7, 0, 2.2f, 1.1f)}, false);
    auto* car = s.Get<Car>(1);
    GameObject* holder = s.level.scene->CreateObject("Holder");
    GameObject* held = s.level.scene->CreateObject("Held", holder);
    GameObject* rider = s.level.scene->CreateObject("Rider", car->gameObject());
    Collision2D contact;
    contact.gameObject = held;
    // The exit handler is called directly, so no physics is needed. It must compare the body's
    // parent with the car before clearing it, or a body held by something else would be torn
    // loose.
    car->OnCollisionExit2D(contact);
    EXPECT_EQ(held->parent(), holder) << "a body parented elsewhere stays where it is";
    contact.gameObject = rider;
    car->OnCollisionExit2D(contact);
    EXPECT_EQ(rider->parent(), nullptr);
}

std::string Lift() { return MapObjectJson(1, "Rainbow", 10, 0, 1.6f, 8, {{"height", "float", "1"}}); }

TEST(RainbowTest, TheBallStartsItOnceAndRidesTheRisingColumn) {
    struct Case {
        const char* name;
        Vector2 ballAt;
    } cases[] = {{"rolling into the column", {10.8f, 0.5f}}, {"landing on its platform", {10.8f, 2.2f}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PropScene s({Lift()});
        ASSERT_TRUE(s.result.ok()) << s.result.error;
        auto* rainbow = s.Get<Rainbow>(1);
        s.PlaceBall(c.ballAt);
        // Stopping on the first active frame matters, because gravity would eat into the launch
        // speed if more frames ran before the velocity check.
        for (int frame = 0; frame < 30 && !rainbow->isActive; ++frame) s.level.engine.RunFrames(1);
        ASSERT_TRUE(rainbow->isActive);
        EXPECT_GT(s.body()->velocity().y, 4.0f) << "thrown up by the start";
        // A speed of 1 is clearly different from the launch speed, which was above 4, so a
        // repeated launch would show at once.
        s.body()->SetVelocity({0, 1});
        rainbow->ActiveRainBow();
        EXPECT_FLOAT_EQ(s.body()->velocity().y, 1) << "a second start changes nothing";
        s.Run(4);
        EXPECT_TRUE(rainbow->complete);
        EXPECT_NEAR(rainbow->topPlatform.Get()->transform().Position().y, 7.8f, 1e-3);
        EXPECT_NEAR(rainbow->rainBowCollider.Get()->size().y, 7.6f, 1e-3) << "the column reaches up to the platform";
        EXPECT_GT(s.ballAt().y, 6.0f) << "carried up";
    }
}

TEST(RainbowTest, ThePlatformTurnsSolidOnArrivalWhenAskedEarly) {
    struct Case {
        const char* name;
        bool askEarly;
        bool solidOnArrival;
    } cases[] = {{"asked before it arrived", true, true}, {"not asked", false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PropScene s({Lift()}, false);
        auto* rainbow = s.Get<Rainbow>(1);
        rainbow->ActiveRainBow();
        // A request made while the platform is still rising is kept and carried out on arrival.
        // Without it the platform arrives enabled but still a trigger, and the later call turns it
        // solid at once.
        if (c.askEarly) rainbow->ActivePlatform();
        s.Run(4);
        ASSERT_TRUE(rainbow->complete);
        BoxCollider2D* box = rainbow->platformBoxCollider.Get();
        EXPECT_TRUE(box->enabled());
        EXPECT_EQ(box->isTrigger(), !c.solidOnArrival);
        rainbow->ActivePlatform();
        EXPECT_FALSE(box->isTrigger());
    }
}

}  // namespace
}  // namespace playtest
