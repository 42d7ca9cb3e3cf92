/*
 * Plays the B1 boss fight in a small loaded level and checks its whole course: the fade-in, runs
 * of leaps, the stun, stomps, the bullet wave, death with coins, and a new fight after a revival.
 * Arena builds the camera, the boss bar and the map, and then steps the engine until a condition
 * holds. The stun is the window in which a stomp counts, so most tests call BossAppear, wait for
 * Stunned, and then call Stomp. The last tests add a star or a locked room with a checkpoint, or
 * load maps that must be refused.
 */
#include "game/enemies/B1.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "engine/camera/CameraRig.h"
#include "engine/camera/CameraRoomSet.h"
#include "engine/camera/CameraShake.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiImage.h"
#include "game/level/LevelLoader.h"
#include "game/level/ObjectTrigger.h"
#include "game/ball/BallController.h"
#include "game/level/RoomTrigger.h"
#include "game/objects/BossCoin.h"
#include "game/objects/Star.h"
#include "game/prefabs/EnemyPrefabs.h"
#include "game/prefabs/MarkerPrefabs.h"
#include "game/prefabs/PrefabRegistry.h"
#include "tests/game/enemies/EnemyTestSupport.h"
#include "tests/game/level/LevelTestSupport.h"

namespace playtest {
namespace {

// The map is 20 by 4 tiles of 64 pixels. The start object ends with a comma, so the caller must
// pass at least one object and must not begin with a comma.
std::string Map(const std::string& objects) {
    return R"({"type": "map", "version": "1.10", "orientation": "orthogonal", "infinite": false,
  "width": 20, "height": 4, "tilewidth": 64, "tileheight": 64, "tilesets": [],
  "layers": [{"type": "objectgroup", "name": "objects", "objects": [
    {"id": 99, "name": "start", "type": "StartLevel", "x": 0, "y": 192, "point": true},)" +
           objects + "]}]}";
}

// Tiles are 64 pixels, so x 576 plus half the width puts the boss's centre at 9.5, and 160 plus 96
// puts its feet on the map's lower edge at 256. Hit points are left out, so the tests run on the
// default of 3.
const char* kBoss = R"({"id": 1, "name": "boss", "type": "B1", "x": 576, "y": 160, "width": 64, "height": 96,
   "properties": [{"name": "stunDuration", "type": "float", "value": 2}, {"name": "coins", "type": "int", "value": 3}]})";

// The scratch directory and the registry last for this call alone. The tag names the directory, so
// each test passes its own.
LevelLoadResult LoadMap(LevelScene& s, const std::string& objects, const char* tag) {
    PrefabRegistry registry;
    RegisterGamePrefabs(registry);
    rb::game::test::ScratchDir dir(tag);
    return LevelLoader::Load(*s.scene, dir.Write("level.tmj", Map(objects)), registry);
}

// One boss fight ready to start, with the camera and bar the boss acts on. The boss stays hidden
// until a test calls BossAppear or the ball enters its room.
struct Arena {
    LevelScene s{{.withBall = false}};
    B1* boss = nullptr;
    UiImage* bar = nullptr;
    GameObject* group = nullptr;
    CameraShake* shake = nullptr;
    std::map<int, WeakRef<GameObject>> objects;

    // Extra objects are appended straight after the boss, so a non-empty text must begin with a
    // comma.
    explicit Arena(const char* tag, const std::string& more = "", LevelOptions options = {.withBall = false})
        : s(options) {
        GameObject* cam = s.scene->CreateObject("Main Camera");
        cam->tag = "MainCamera";
        cam->AddComponent<Camera>();
        shake = cam->AddComponent<CameraShake>();
        cam->AddComponent<CameraRig>();
        group = s.scene->CreateObject("BossBar");
        bar = group->AddComponent<UiImage>();
        // The controller gets the bar before the map is loaded and before any frame runs, so the
        // boss finds it in place.
        s.controller->bossHp = bar;
        s.controller->bossGroup = group;
        LevelLoadResult r = LoadMap(s, kBoss + more, tag);
        EXPECT_TRUE(r.ok()) << r.error;
        objects = r.objectsById;
        // A failed load leaves boss null. A constructor cannot use the fatal assertions, so the
        // load result is merely reported here.
        if (GameObject* go = r.objectsById[1].Get()) boss = go->GetComponent<B1>();
        // Gives the loaded components time to start before a test touches them.
        s.engine.RunFrames(2);
    }
    // Runs until the condition holds; false when it never did within the limit.
    bool RunUntil(const std::function<bool()>& done, double limitSeconds = 30) {
        // The condition is tested before each frame, so one that already holds costs no time. The
        // default of 30 seconds allows 1800 frames, and the last of them is checked after the
        // loop.
        for (int f = 0; f < limitSeconds * 60; ++f) {
            if (done()) return true;
            s.engine.RunFrames(1);
        }
        return done();
    }
    // The health area is open during the stun. A test that opens it by hand makes this true as
    // well.
    bool Stunned() const { return boss->health.Get()->activeSelf(); }
    // Through the health area's relay, as the ball's stomp area reaches the boss in a level.
    void Stomp() {
        const Vector3 top = boss->health.Get()->transform().Position();
        // The event is raised directly, with a stomper 0.3 above the area, so no ball has to be
        // steered onto the boss.
        boss->health.Get()->GetComponent<ObjectTrigger>()->triggerEnter2DEvent.Invoke(
            Stomper(s, {top.x, top.y + 0.3f, 0}));
        s.engine.RunFrames(2);
    }
};

TEST(B1Test, HiddenUntilItAppearsAndUntouchableWhileItFadesIn) {
    Arena a("b1_appear");
    ASSERT_TRUE(a.boss);
    EXPECT_FALSE(a.boss->rigidBody.Get()->gameObject()->activeSelf());
    a.boss->BossAppear();
    // Half a second falls inside the fade. Together with the 0.6 seconds further down it passes
    // the end.
    a.s.Run(0.5);
    // A ball landing on it mid-fade: the strip forced open to try it.
    a.boss->health.Get()->SetActive(true);
    a.Stomp();
    // The stomp reached the boss but took nothing from its 3 hit points.
    EXPECT_EQ(a.boss->currentHp, 3);
    a.s.Run(0.6);  // the fade is over
    ASSERT_TRUE(a.RunUntil([&] { return a.Stunned(); }));
    // One cycle runs: three leaps, one landing each, then the stun.
    EXPECT_EQ(a.boss->landings(), 3);
    EXPECT_EQ(a.boss->_attackType, B1AttackType::Atk1);
    // It stands where its last leap came down while it is stunned.
    const float landedAt = a.boss->rigidBody.Get()->transform().Position().x;
    a.s.Run(1);
    EXPECT_NEAR(a.boss->rigidBody.Get()->transform().Position().x, landedAt, 0.05f);
}

TEST(B1Test, EachStompShortensTheBarByItsShareAndTheRoomStaysUntilTheLast) {
    Arena a("b1_bar");
    int defeated = 0;
    a.boss->onDefeated.AddListener([&] { ++defeated; });
    a.boss->BossAppear();
    // With 3 hit points, each stomp takes a third of the bar.
    const float expected[] = {2.0f / 3.0f, 1.0f / 3.0f, 0.0f};
    for (float fill : expected) {
        ASSERT_TRUE(a.RunUntil([&] { return a.Stunned(); }));
        a.Stomp();
        EXPECT_NEAR(a.bar->fillAmount(), fill, 1e-5f);
        EXPECT_EQ(a.group->activeSelf(), fill > 0) << "the bar leaves only with the boss";
        a.s.Run(0.1);
    }
    EXPECT_TRUE(a.boss->isDie);
    // Both death animations, then the coins where the body was.
    BossCoin* coins = a.boss->coin.Get();
    EXPECT_FALSE(coins->gameObject()->activeSelf());
    // Hit points are at zero by now, but the defeat is announced when the coins appear and not at
    // the last stomp.
    EXPECT_EQ(defeated, 0) << "the way on opens once the boss has gone";
    ASSERT_TRUE(a.RunUntil([&] { return coins->gameObject()->activeSelf(); }, 5));
    EXPECT_EQ(defeated, 1);
    EXPECT_FALSE(a.boss->anim.Get()->gameObject()->activeSelf());
    EXPECT_NEAR(coins->transform().Position().x, a.boss->rigidBody.Get()->transform().Position().x, 0.01f);
    // The coins cannot be collected at once: they arm after kArmSeconds, and the extra 0.1 seconds
    // steps just past that.
    EXPECT_FALSE(coins->armed());
    a.s.Run(BossCoin::kArmSeconds + 0.1);
    EXPECT_TRUE(coins->armed());
}

TEST(B1Test, AStompEndsTheStunButNotTheShake) {
    Arena a("b1_shake");
    a.boss->BossAppear();
    ASSERT_TRUE(a.RunUntil([&] { return a.Stunned(); }));
    a.Stomp();
    EXPECT_TRUE(a.shake->isShaking());
    // The shake lasts its full time and then fades, so both are waited out, with 0.2 seconds to
    // spare.
    a.s.Run(B1::kShakeSeconds + B1::kShakeFadeSeconds + 0.2);
    EXPECT_FALSE(a.shake->isShaking());
}

TEST(B1Test, ALandingAcrossTwoGroundCollidersCountsOnce) {
    Arena a("b1_landing");
    // A second floor over the first, so every landing touches both.
    GameObject* second = a.s.scene->CreateObject("Floor2");
    second->SetLayer(Physics2D::NameToLayer("Ground"));
    // A box one unit high centred at -0.5 has its top at 0, level with the first floor. Counting
    // contacts instead of landings would give more than 3 for three leaps.
    second->transform().SetPosition({0, -0.5f, 0});
    second->AddComponent<BoxCollider2D>()->SetSize({200, 1});
    a.boss->BossAppear();
    ASSERT_TRUE(a.RunUntil([&] { return a.Stunned(); }));
    EXPECT_EQ(a.boss->landings(), 3);
}

TEST(B1Test, DyingWhileItsBulletWaveFliesEndsTheWave) {
    Arena a("b1_wave");
    a.boss->BossAppear();
    ASSERT_TRUE(a.RunUntil([&] { return a.boss->waveFlying(); }, 40));
    // Called directly because the boss is not stunned while the wave flies, so a stomp would not
    // count.
    a.boss->Die();
    EXPECT_FALSE(a.boss->waveFlying());
    for (const auto& b : a.boss->bullets) EXPECT_FALSE(b.Get()->activeSelf());
    // The count is taken after the death, and 4 seconds give any leftover jump or bullet time to
    // show itself.
    const int landed = a.boss->landings();
    a.s.Run(4);
    EXPECT_EQ(a.boss->landings(), landed) << "no jump after the death";
    for (const auto& b : a.boss->bullets) EXPECT_FALSE(b.Get()->activeSelf());
}

TEST(B1Test, ARevivedBallMeetsAFreshFight) {
    Arena a("b1_revive");
    a.boss->BossAppear();
    ASSERT_TRUE(a.RunUntil([&] { return a.Stunned(); }));
    a.Stomp();
    ASSERT_EQ(a.boss->currentHp, 2);
    const Vector3 start = a.boss->rigidBody.Get()->transform().Position();
    // A revival is played by hand: the game is paused as after a death, and then the event the
    // boss listens to is raised.
    a.s.controller->gameState = GameState::Pause;  // the ball is dead
    a.s.controller->onRevive.Invoke();
    // Hit points and bar are restored within the event, before another frame runs.
    EXPECT_EQ(a.boss->currentHp, 3);
    EXPECT_NEAR(a.bar->fillAmount(), 1.0f, 1e-5f);
    EXPECT_FALSE(a.boss->attack.Get()->activeSelf()) << "harmless while the ball comes back";
    a.s.Run(3);
    EXPECT_FALSE(a.boss->attack.Get()->activeSelf());
    // Back at its starting place, 9.5, wherever the leaps had taken it.
    EXPECT_NEAR(a.boss->rigidBody.Get()->transform().Position().x, 9.5f, 0.6f);
    (void)start;
    // The boss waits for this state and not for a fixed time, so it stayed harmless through the 3
    // seconds above.
    a.s.controller->gameState = GameState::Playing;
    ASSERT_TRUE(a.RunUntil([&] { return a.boss->attack.Get()->activeSelf(); }, 3));
    ASSERT_TRUE(a.RunUntil([&] { return a.Stunned(); }));
    // The counter is not reset by a revival: three landings before it and three after make 6.
    EXPECT_EQ(a.boss->landings(), 3 + 3) << "a whole new run of leaps";
}

TEST(B1Test, ItsLeapsLeaveTheStarOnTheirWayForTheBall) {
    // The first leap comes down on the star.
    Arena a("b1_star", R"(, {"id": 2, "name": "star", "type": "Star", "x": 294, "y": 224, "point": true})");
    ASSERT_TRUE(a.objects[2].Get());
    Star* star = a.objects[2].Get()->GetComponent<Star>();
    a.boss->BossAppear();
    ASSERT_TRUE(a.RunUntil([&] { return a.Stunned(); }));
    EXPECT_FALSE(star->collected());
    EXPECT_EQ(a.s.controller->totalStars, 0);
}

TEST(B1Test, ABallRevivedAtTheArenaCheckpointMeetsTheWholeFightInTheLockedRoom) {
    // The arena spans x 3..20 (the boss stands at 9.5); its checkpoint is at x 4.5.
    Arena a("b1_arena_revive", R"(,
      {"id": 3, "name": "arena_checkpoint", "type": "CheckPoint", "x": 256, "y": 128, "width": 64, "height": 128},
      {"id": 4, "name": "arena", "type": "RoomTrigger", "x": 192, "y": 0, "width": 1088, "height": 256,
       "properties": [{"name": "boss", "type": "object", "value": 1}, {"name": "checkPoint", "type": "object", "value": 3}]})",
            {.lives = 5});
    CameraRig* rig = CameraRig::Main();
    ASSERT_TRUE(rig && a.s.ball);
    rig->AddTarget(a.s.ballObj);
    // Taken before the fight, so the camera's room can be compared with it after the revival.
    const Rect room = a.objects[4].Get()->GetComponent<CameraRoomSet>()->WorldBounds(0);
    // The checkpoint's box spans x 4 to 5, so a ball set down at 6.5 has not touched it. The room
    // names it as its own checkpoint.
    a.s.ballObj->transform().SetPosition({6.5f, 0.6f, 0});  // rolls in past the checkpoint
    ASSERT_TRUE(a.RunUntil([&] { return a.boss->fighting(); }, 8));
    ASSERT_TRUE(a.RunUntil([&] { return a.Stunned(); }));
    a.Stomp();
    ASSERT_EQ(a.boss->currentHp, 2);

    // Killed mid-fight, away from the checkpoint.
    a.s.ballObj->transform().SetPosition({15, 0.6f, 0});
    // Far more damage than the ball can take, so one blow costs one of the 5 lives.
    a.s.ball->Damage(DamageType::Enemy, 99, a.boss->gameObject(), true);
    // Both conditions are needed, so a moment in which just one of them holds is not taken for the
    // revival.
    ASSERT_TRUE(a.RunUntil([&] { return a.s.controller->gameState == GameState::Playing && !a.s.ball->IsDie(); }, 6));
    EXPECT_EQ(a.s.data->GetCurrentLife(), 4);
    EXPECT_NEAR(a.s.ballObj->transform().Position().x, 4.5f, 0.6f) << "back at the arena's checkpoint";
    EXPECT_EQ(a.boss->currentHp, 3);
    EXPECT_NEAR(a.bar->fillAmount(), 1.0f, 1e-5f);
    EXPECT_TRUE(a.group->activeSelf()) << "the bar is still shown";
    ASSERT_TRUE(rig->currentRoom().has_value()) << "the camera stays in the arena";
    EXPECT_EQ(*rig->currentRoom(), room);
    // A whole new fight: a run of three leaps from the boss's start, then the stun.
    const int landed = a.boss->landings();
    ASSERT_TRUE(a.RunUntil([&] { return a.Stunned(); }));
    EXPECT_EQ(a.boss->landings(), landed + 3);
    EXPECT_TRUE(rig->currentRoom().has_value());
}

// A fight could not be won or lost sensibly from 0 hit points, so the load has to fail, with an
// error that names the property for whoever edits the map.
TEST(B1Test, AMapRefusesAnEnemyWithoutHitPoints) {
    for (const char* type : {"B1", "E1", "E5"}) {
        SCOPED_TRACE(type);
        LevelScene s({.withBall = false});
        const std::string object = std::string(R"({"id": 1, "name": "x", "type": ")") + type +
                                   R"(", "x": 64, "y": 64, "width": 64, "height": 64,
           "properties": [{"name": "maxHp", "type": "int", "value": 0}]})";
        LevelLoadResult r = LoadMap(s, object, "b1_maxhp");
        EXPECT_FALSE(r.ok());
        EXPECT_NE(r.error.find("'maxHp'"), std::string::npos) << r.error;
    }
}

}  // namespace
}  // namespace playtest
