/*
 * Checks walkers that a moving template carries back and forth, and a missile that hangs until a
 * trigger sets it off. Some scenes are wired by hand through MakeWalker and AddPath; others go
 * through the level loader from a map written as text, which also covers the loader's errors. In a
 * hand-made walker the template moves the body and calls the enemy at either end of the path,
 * where the enemy is expected to pause and turn. Maps count in pixels, 64 to a world unit, with y
 * running downward, while the checks are in world units with y up.
 */
#include "game/enemies/E4.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/anim/Skeleton.h"
#include "game/enemies/Missle.h"
#include "game/level/LevelLoader.h"
#include "game/objects/AutoMoving.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/level/ObjectTrigger.h"
#include "game/prefabs/PrefabRegistry.h"
#include "tests/game/enemies/EnemyTestSupport.h"
#include "tests/game/level/LevelTestSupport.h"

namespace playtest {
namespace {

// +1 when the body looks right, -1 when left: the skeletons are drawn looking right, and both
// the skeleton's own flip and the mirrored scale turn them round.
bool RunUntilTrue(LevelScene& s, const std::function<bool()>& done, double limitSeconds) {
    // The condition is tested before each frame, so one that already holds passes without running
    // any; the last return covers the frame that uses up the limit. A limit of 3 s is 180 frames.
    for (int f = 0; f < limitSeconds * 60; ++f) {
        if (done()) return true;
        s.engine.RunFrames(1);
    }
    return done();
}

// The two ways of turning cancel out: a flipped skeleton under a negative x scale looks right
// again, so only one of them without the other gives -1. A missing skeleton counts as not flipped.
int Looks(SkeletonAnimation* anim) {
    const bool flipped = anim->skeleton() && anim->skeleton()->flipX;
    const bool mirrored = anim->transform().LocalScale().x < 0;
    return flipped != mirrored ? -1 : 1;
}

struct Walker {
    EnemySetup<E4> e;
    AutoMoving* path = nullptr;
    GameObject* body = nullptr;
    GameObject* points = nullptr;
};

// An E4 carried by its template along x, the template's corners added later by AddPath.
Walker MakeWalker(LevelScene& s) {
    Walker w;
    w.e = MakeEnemy<E4>(s, {0, 0, 0}, "enemy_mushroom");
    w.body = w.e.anim->gameObject();
    GameObject* walker = s.scene->CreateObject("Path");
    w.path = walker->AddComponent<AutoMoving>();
    w.path->openEnded = true;
    // The template is not to set off by itself: a walker whose enemy has moving switched off is
    // expected to stay where it is.
    w.path->autoMove = false;
    w.path->onBallEnterMove = true;
    // Both speeds are set alike, so the way out and the way back take the same time.
    w.path->speed = w.path->reserveSpeed = 4.0f;
    w.path->startAtFirstPoint = true;
    // The template moves the object that holds the animation, not the enemy's root, so the tests
    // read positions from body.
    w.path->target = w.body;
    w.points = s.scene->CreateObject("Points", walker);
    w.path->pointParent = w.points;
    // The listeners hold the enemy weakly, so a call that comes after it is gone does nothing.
    WeakRef<E4> ref(w.e.enemy);
    auto atEnd = [ref] {
        if (E4* e = ref.Get()) e->OnMoveComplete();
    };
    // Both ends report to the same method, since the enemy has to pause and turn at either one.
    w.path->onMoveNextComplete.AddListener(atEnd);
    w.path->onMoveBackComplete.AddListener(atEnd);
    w.e.enemy->moveTemplate = w.path;
    w.e.enemy->delayDuration = 0.5f;
    return w;
}

// Adds two corners at y 0 and then has the template collect them, which must come after the
// corners exist. It only appends, so a second call would lengthen the path instead of replacing
// it.
void AddPath(LevelScene& s, Walker& w, float fromX, float toX) {
    for (float x : {fromX, toX}) s.scene->CreateObject("P", w.points)->transform().SetPosition({x, 0, 0});
    w.path->CollectPoints();
}

TEST(E4Test, AWalkerLooksWhereItGoesOnEveryLegEvenWhenItsPathComesLate) {
    struct Case {
        const char* name;
        float fromX, toX;
        bool pathLate;  // the template gets its corners after the enemy has started
    } cases[] = {
        {"first leg right", 0, 4, false},
        {"first leg left", 4, 0, false},
        {"path given after the start", 0, 4, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LevelScene s({.withBall = false});
        Walker w = MakeWalker(s);
        if (!c.pathLate) AddPath(s, w, c.fromX, c.toX);
        s.engine.RunFrames(2);
        if (c.pathLate) {
            // A second without corners: the enemy has started but has no way to know a direction
            // yet, so it must not have faced one.
            s.Run(1.0);
            EXPECT_FALSE(w.e.enemy->faced());
            AddPath(s, w, c.fromX, c.toX);
        }
        const int firstLeg = c.toX > c.fromX ? 1 : -1;
        // Two whole legs: out, pause, back. Whenever it moves, it looks where it goes.
        float lastX = w.body->transform().Position().x;
        int legsSeen = 0, lastDir = 0;
        for (int f = 0; f < 5 * 60; ++f) {
            s.engine.RunFrames(1);
            const float x = w.body->transform().Position().x;
            // A frame at 4 units a second moves the body about 0.067, far above the threshold, so
            // 0 means a pause. The look is not checked in a pause, when the walker may be turning.
            const int dir = x > lastX + 1e-4f ? 1 : (x < lastX - 1e-4f ? -1 : 0);
            if (dir != 0) {
                ASSERT_EQ(Looks(w.e.anim), dir) << "frame " << f;
                // A leg is counted when the direction changes, and a pause does not reset lastDir.
                // Right, pause, left gives 2, while right, pause, right would stay at 1.
                if (dir != lastDir) {
                    if (legsSeen == 0) {
                        EXPECT_EQ(dir, firstLeg);
                    }
                    ++legsSeen;
                    lastDir = dir;
                }
            }
            lastX = x;
        }
        // At 4 units a second a leg takes 1 s, so with pauses of 0.5 s the five seconds have room
        // for two legs.
        EXPECT_GE(legsSeen, 2) << "out and back again";
        EXPECT_GE(w.body->transform().Position().x, std::min(c.fromX, c.toX) - 1e-3f);
        EXPECT_LE(w.body->transform().Position().x, std::max(c.fromX, c.toX) + 1e-3f);
    }
}

TEST(E4Test, AStillOrDeadWalkerStaysWhereItIs) {
    for (bool dies : {false, true}) {
        SCOPED_TRACE(dies ? "stomped mid-leg" : "not moving");
        LevelScene s({.withBall = false});
        Walker w = MakeWalker(s);
        // One flag serves both cases: the walker that is to die has to move first, and the other
        // never sets off.
        w.e.enemy->moving = dies;
        AddPath(s, w, 0, 4);
        s.engine.RunFrames(2);
        // Even without a pause at the start, 0.8 s at speed 4 is 3.2 of the 4 units, so the walker
        // is still on its first leg.
        s.Run(0.8);
        if (dies) {
            EXPECT_GT(w.body->transform().Position().x, 0.05f) << "it had set off";
            w.e.enemy->Die();
        }
        // Read after the death, so whatever the three seconds add is movement by a walker that
        // should be still.
        const float x = w.body->transform().Position().x;
        s.Run(3);
        EXPECT_NEAR(w.body->transform().Position().x, x, 1e-4f);
    }
}

// The map is 384 pixels high and the floor begins at 320, so its top is at world y 1. The objects
// are joined on after a comma, so the text must hold at least one.
std::string Map(const std::string& objects) {
    return R"({"type": "map", "version": "1.10", "orientation": "orthogonal", "infinite": false,
  "width": 20, "height": 6, "tilewidth": 64, "tileheight": 64, "tilesets": [],
  "layers": [{"type": "objectgroup", "name": "objects", "objects": [
    {"id": 99, "name": "start", "type": "StartLevel", "x": 0, "y": 192, "point": true},
    {"id": 98, "name": "floor", "type": "Terrain", "x": 0, "y": 320, "width": 1280, "height": 64},)" +
           objects + "]}]}";
}

LevelLoadResult LoadMap(LevelScene& s, const std::string& objects, const char* tag) {
    PrefabRegistry registry;
    RegisterGamePrefabs(registry);
    // The loader reads from a path, so the map text is written to a scratch directory first; the
    // tag names it.
    rb::game::test::ScratchDir dir(tag);
    return LevelLoader::Load(*s.scene, dir.Write("level.tmj", Map(objects)), registry);
}

TEST(E4Test, AMapWalkerWalksItsPolylineAndItsStripTakesTheStomp) {
    LevelScene s({.withBall = false});
    // The path runs from pixel 256 to 640, which is world x 4 to 10, at the height of the floor's
    // top. The 6 units take 2 s at speed 3.
    LevelLoadResult r = LoadMap(s, R"({"id": 1, "name": "walker", "type": "E4", "x": 256, "y": 320,
        "polyline": [{"x": 0, "y": 0}, {"x": 384, "y": 0}],
        "properties": [{"name": "speed", "type": "float", "value": 3}, {"name": "delayDuration", "type": "float", "value": 0.2}]})",
                                "e4_map");
    ASSERT_TRUE(r.ok()) << r.error;
    E4* e = r.objectsById[1].Get()->GetComponent<E4>();
    ASSERT_TRUE(e && e->moveTemplate);
    GameObject* body = e->moveTemplate.Get()->target.Get();
    s.engine.RunFrames(2);
    EXPECT_NEAR(body->transform().Position().x, 4.0f, 1e-3f);
    EXPECT_NEAR(body->transform().Position().y, 1.0f, 1e-3f) << "its feet on the path";
    float far = 0;
    // Three seconds cover the way out, the 0.2 s pauses and the start of the way back. The largest
    // x is kept, because by the end the body has already left the far corner.
    for (int f = 0; f < 3 * 60; ++f) {
        s.engine.RunFrames(1);
        far = std::max(far, body->transform().Position().x);
    }
    EXPECT_NEAR(far, 10.0f, 0.05f) << "reached the far corner";
    EXPECT_LT(body->transform().Position().x, 10.0f) << "and turned back";
    // The strip on its top rides with it.
    const Vector3 top = e->health.Get()->transform().Position();
    EXPECT_NEAR(top.x, body->transform().Position().x, 1e-3f);
    // Sends the stomp through the strip's own trigger event, so the link the map made between
    // strip and enemy is tested as well.
    e->health.Get()->GetComponent<ObjectTrigger>()->triggerEnter2DEvent.Invoke(Stomper(s, {top.x, top.y + 0.2f, 0}));
    EXPECT_TRUE(e->isDie);
}

TEST(E4Test, AMapRefusesAWalkerOrMissileItCannotBuild) {
    struct Case {
        const char* name;
        const char* object;
        // A piece of text the error must contain, so that a load which fails for some other reason
        // does not pass.
        const char* names;  // in the error
    } cases[] = {
        {"a rectangle walker", R"({"id": 1, "name": "w", "type": "E4", "x": 64, "y": 64, "width": 64, "height": 64})", "polyline"},
        {"a one-corner path", R"({"id": 1, "name": "w", "type": "E4", "x": 64, "y": 64, "polyline": [{"x": 0, "y": 0}]})",
         "two"},
        {"a walker that cannot move", R"({"id": 1, "name": "w", "type": "E4", "x": 64, "y": 64,
           "polyline": [{"x": 0, "y": 0}, {"x": 64, "y": 0}], "properties": [{"name": "speed", "type": "float", "value": 0}]})",
         "'speed'"},
        {"a missile pulled upward", R"({"id": 1, "name": "m", "type": "Missle", "x": 64, "y": 64, "point": true,
           "properties": [{"name": "gravityScale", "type": "float", "value": -1}]})",
         "'gravityScale'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LevelScene s({.withBall = false});
        LevelLoadResult r = LoadMap(s, c.object, "e4_errors");
        EXPECT_FALSE(r.ok());
        EXPECT_NE(r.error.find(c.names), std::string::npos) << r.error;
    }
}

TEST(E4Test, AMapMissileHangsUntilTheBallSetsItOffThenBurstsOnTheGround) {
    LevelScene s({.withBall = false});
    // The shell hangs at world (10, 5). The zone spans x 2 to 3 and y 1 to 6, well away from it,
    // so the launch can only come through the zone's onEnter text.
    LevelLoadResult r = LoadMap(s, R"({"id": 1, "name": "shell", "type": "Missle", "x": 640, "y": 64, "point": true,
        "properties": [{"name": "velocityY", "type": "float", "value": -1}]},
      {"id": 2, "name": "zone", "type": "TriggerArea", "x": 128, "y": 0, "width": 64, "height": 320,
        "properties": [{"name": "onEnter", "type": "string", "value": "shell.Launch"}]})",
                                "missile_map");
    ASSERT_TRUE(r.ok()) << r.error;
    // Held weakly, because the shell is destroyed after its burst and the last check waits for
    // just that.
    WeakRef<GameObject> shell = r.objectsById[1];
    Missle* m = shell.Get()->GetComponent<Missle>();
    s.engine.RunFrames(2);
    // Taken after two frames, so the wait is measured from where the shell hangs once it has
    // started.
    const float hangY = shell.Get()->transform().Position().y;
    s.Run(1);
    EXPECT_NEAR(shell.Get()->transform().Position().y, hangY, 1e-4f) << "it waits";
    // The ball rolls into the zone.
    s.Body("Ball", {2.5f, 2.0f, 0}, "Ball", "Player")->AddComponent<Rigidbody2D>()->SetGravityScale(0);
    // The body is created at (2.5, 2), already inside the zone, and has no gravity, so it stays
    // there while the trigger is noticed.
    ASSERT_TRUE(RunUntilTrue(s, [&] { return m->launched(); }, 1));
    ASSERT_TRUE(RunUntilTrue(s, [&] { return m->exploded(); }, 3));
    // The floor's top is at y 1 and the range allows 0.9 to 1.7, which leaves room for the shell's
    // own size above the ground.
    EXPECT_NEAR(shell.Get()->transform().Position().y, 1.3f, 0.4f) << "burst on the floor's top";
    ASSERT_TRUE(RunUntilTrue(s, [&] { return !shell.Get(); }, 3)) << "gone once its burst has played";
}

}  // namespace
}  // namespace playtest
