/*
 * Plays a boss fight from a small loaded map and checks its rhythm, missiles, stun, death and
 * restart after a revive. A test builds a Fight, wakes the boss with BossAppear, then steps frames
 * until a wanted state comes up and reads the boss's counters, its markers or the HUD bar.
 * BossAppear has to come first, because the boss object starts inactive. The tests mostly wait on
 * states instead of fixed times, so they do not depend on how long each animation lasts.
 */
#include "game/enemies/Boss3.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/objects/BossCoin.h"
#include "tests/game/enemies/BossTestSupport.h"

namespace playtest {
namespace {

// The base loads the map before this constructor's body runs, so object id 1, the id BossObject
// writes, can be looked up here. props is JSON text for further map properties; boss stays null if
// the object or its component is missing.
struct Fight : BossArena {
    Boss3* boss = nullptr;
    explicit Fight(const char* tag, const std::string& props = "") : BossArena(BossObject("Boss3", props), tag) {
        boss = Get<Boss3>(1);
    }
    // Asks for both, since the tests stomp as soon as this turns true and need the health area
    // open by then.
    bool Stunned() const { return boss->state == EnemyStatement::Stunning && boss->health.Get()->activeSelf(); }
    void Stomp() { BossArena::Stomp(boss->health.Get()); }
    int LitMarkers() const {
        int n = 0;
        for (const auto& c : boss->rocketFallingPosition.Get()->children()) n += c->activeSelf() ? 1 : 0;
        return n;
    }
    // Counts by parentage: a missile is out for as long as it stays a child of rocketTransform.
    int MissilesOut() const { return boss->rocketTransform.Get()->ChildCount(); }
};

TEST(Boss3Test, ACycleIsTwoHopsAVolleyOfThreeThenTheStun) {
    Fight f("boss3_cycle");
    ASSERT_TRUE(f.boss);
    EXPECT_FALSE(f.boss->gameObject()->activeSelf());
    f.boss->BossAppear();
    bool stompedWhileBusy = false;
    ASSERT_TRUE(f.RunUntil([&] {
        // Hopping or firing, the health area is closed.
        if (!stompedWhileBusy && f.boss->state == EnemyStatement::JumpingUp) {
            // The flag goes up before the stomp, so later polls of this condition do not stomp
            // again.
            stompedWhileBusy = true;
            f.Stomp();
        }
        return f.boss->missilesFired() > 0;
    }));
    EXPECT_TRUE(stompedWhileBusy);
    EXPECT_EQ(f.boss->currentHp, 3);
    EXPECT_EQ(f.boss->jumpsMade(), 2);
    ASSERT_TRUE(f.RunUntil([&] { return f.Stunned(); }));
    EXPECT_EQ(f.boss->missilesFired(), 3) << "a volley is three missiles, no fourth";
    EXPECT_FALSE(f.boss->attack.Get()->activeSelf());
    // The next cycle starts with two more hops.
    ASSERT_TRUE(f.RunUntil([&] { return f.boss->missilesFired() > 3; }, 20));
    EXPECT_EQ(f.boss->jumpsMade(), 4);
}

TEST(Boss3Test, AnAttackThatEndsTheFrameItFiresStillMakesAVolleyOfThree) {
    // Without its animation each attack fires and ends at once: the count taken when the
    // missile is made the frame after would let a fourth attack start.
    Fight f("boss3_instant");
    f.boss->attack1Anim = "no_such_animation";
    f.boss->BossAppear();
    ASSERT_TRUE(f.RunUntil([&] { return f.Stunned(); }));
    EXPECT_EQ(f.boss->missilesFired(), 3);
}

TEST(Boss3Test, AMissileThatNeverLeavesTheScreenStillComesDownOnItsMarker) {
    // A camera that follows the first missile: it never leaves the screen.
    Fight f("boss3_timeout");
    GameObject* cam = f.s.scene->Find("Main Camera");
    cam->GetComponent<CameraRig>()->SetEnabled(false);  // the test moves it
    // The camera's depth is kept, so only x and y follow the target.
    const float camZ = cam->transform().Position().z;
    f.boss->BossAppear();
    ASSERT_TRUE(f.RunUntil([&] {
        const Vector3 at = f.boss->display.Get()->transform().Position();
        cam->transform().SetPosition({at.x, at.y, camZ});
        // Both are asked for because listMissile[0] is read next.
        return f.boss->missilesFired() == 1 && !f.boss->listMissile.empty();
    }));
    // Held weakly, so the polls below can tell whether the missile still exists.
    WeakRef<GameObject> missile = f.boss->listMissile[0];
    GameObject* marker = f.boss->rocketFallingPosition.Get()->children()[0].get();
    int frames = 0;
    ASSERT_TRUE(f.RunUntil([&] {
        ++frames;
        if (GameObject* m = missile.Get()) {
            const Vector3 at = m->transform().Position();
            cam->transform().SetPosition({at.x, at.y, camZ});
        }
        return marker->activeSelf();
    }, f.boss->missileRiseTimeout + 2));
    // Its marker lights a second after the wait for it to leave runs out.
    EXPECT_GE(frames, static_cast<int>((f.boss->missileRiseTimeout + Boss3::kMarkerDelay) * 60) - 3);
    // About a second after the marker lights, the missile should be lined up over it and still
    // more than 5 units higher.
    f.s.Run(1.05);
    GameObject* m = missile.Get();
    ASSERT_TRUE(m);
    EXPECT_NEAR(m->transform().Position().x, marker->transform().Position().x, 0.05f);
    EXPECT_GT(m->transform().Position().y, marker->transform().Position().y + 5);
}

TEST(Boss3Test, AMissileDestroyedOnItsWayUpLightsNoMarker) {
    Fight f("boss3_destroyed");
    f.boss->BossAppear();
    ASSERT_TRUE(f.RunUntil([&] { return f.MissilesOut() == 1; }));
    f.s.Run(0.1);
    Destroy(f.boss->rocketTransform.Get()->children()[0].get());
    // The first missile's spot stays dark; the later ones light their own.
    GameObject* first = f.boss->rocketFallingPosition.Get()->children()[0].get();
    bool lit = false;
    // Covers the wait for the missile to leave, the marker's delay and half a second more. Every
    // frame is sampled and lit latches, so a marker that lights and goes dark again is still
    // caught.
    for (int i = 0; i < (f.boss->missileRiseTimeout + Boss3::kMarkerDelay + 0.5) * 60; ++i) {
        f.s.engine.RunFrames(1);
        lit = lit || first->activeSelf();
    }
    EXPECT_FALSE(lit);
}

TEST(Boss3Test, AStompWhileAMissileIsUpCostsAPointAndTheMissileStillFalls) {
    // With no delay before the stun, the boss can be stomped while its last missile is still in
    // the air.
    Fight f("boss3_stomp", R"({"name": "delayStun", "type": "float", "value": 0})");
    f.boss->BossAppear();
    ASSERT_TRUE(f.RunUntil([&] { return f.Stunned(); }));
    ASSERT_GT(f.MissilesOut(), 0) << "the last missile is still up";
    f.Stomp();
    EXPECT_EQ(f.boss->currentHp, 2);
    EXPECT_NEAR(f.bar->fillAmount(), 2.0f / 3.0f, 1e-5f);
    ASSERT_TRUE(f.RunUntil([&] { return f.LitMarkers() > 0; }, 4));
    // The hurt animation ends the stun; the boss idles, then hops again.
    ASSERT_TRUE(f.RunUntil([&] { return f.boss->state == EnemyStatement::JumpingUp; }, 6));
}

TEST(Boss3Test, DyingDuringTheStunClearsItsMissilesAndDropsArmedCoinsAboveIt) {
    // One point of health makes the first stomp fatal.
    Fight f("boss3_die", R"({"name": "maxHp", "type": "int", "value": 1})");
    int defeated = 0;
    f.boss->onDefeated.AddListener([&] { ++defeated; });
    f.boss->BossAppear();
    ASSERT_TRUE(f.RunUntil([&] { return f.Stunned(); }));
    f.Stomp();
    EXPECT_EQ(f.boss->state, EnemyStatement::Dead);
    EXPECT_FLOAT_EQ(f.bar->fillAmount(), 0.0f);
    f.s.Run(0.1);
    EXPECT_EQ(f.MissilesOut(), 0);
    EXPECT_EQ(f.LitMarkers(), 0);
    // Read before the coin shows, since the coin's height is measured from where the body lies.
    const Vector3 body = f.boss->rigidbody2D.Get()->transform().Position();
    BossCoin* coin = f.boss->bossCoin.Get();
    ASSERT_TRUE(f.RunUntil([&] { return coin->gameObject()->activeSelf(); }, 6));
    EXPECT_NEAR(coin->transform().Position().y, body.y + Boss3::kCoinLift, 0.01f);
    f.s.Run(BossCoin::kArmSeconds + 0.1);
    EXPECT_TRUE(coin->armed());
    EXPECT_EQ(defeated, 1);
    // Taken after the death, so the next six seconds show that a dead boss fires nothing more.
    const int fired = f.boss->missilesFired();
    f.s.Run(6);
    EXPECT_EQ(f.boss->missilesFired(), fired);
}

TEST(Boss3Test, ARevivedBallMeetsAFreshFightWithNoMissilesLeft) {
    Fight f("boss3_revive");
    f.boss->BossAppear();
    ASSERT_TRUE(f.RunUntil([&] { return f.Stunned(); }));
    f.Stomp();
    ASSERT_EQ(f.boss->currentHp, 2);
    // Plays the controller's part: the state stays at Pause after the revive event, so the boss
    // must reset at once yet hold its hops until Playing returns.
    f.s.controller->gameState = GameState::Pause;  // the ball is dead
    f.s.controller->onRevive.Invoke();
    f.s.Run(0.1);
    EXPECT_EQ(f.boss->currentHp, 3);
    EXPECT_NEAR(f.bar->fillAmount(), 1.0f, 1e-5f);
    EXPECT_EQ(f.MissilesOut(), 0);
    EXPECT_EQ(f.LitMarkers(), 0);
    const int jumps = f.boss->jumpsMade();
    f.s.Run(3);
    EXPECT_EQ(f.boss->jumpsMade(), jumps) << "still while the ball comes back";
    EXPECT_FALSE(f.boss->attack.Get()->activeSelf());
    f.s.controller->gameState = GameState::Playing;
    ASSERT_TRUE(f.RunUntil([&] { return f.boss->jumpsMade() > jumps; }, 4));
}

}  // namespace
}  // namespace playtest
