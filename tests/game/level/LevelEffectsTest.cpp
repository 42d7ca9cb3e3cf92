/*
 * Plays whole gameplay events through a small test level and checks what they set off: effects
 * started in the pool, the HUD ball's animation and skin, and rumble calls. Tests about the pool
 * add it beside the controller and run frames before the first event, so that the scene's
 * components have started. Events are then raised by direct calls such as TriggerEnter, Damage or
 * Open, without waiting for physics to find a contact. The pool's start counters keep adding up
 * within a test, so a later expectation includes the earlier events.
 */
#include "game/level/LevelEffects.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/physics/CircleCollider2D.h"
#include "game/ball/BallHealth.h"
#include "game/level/CoinValueText.h"
#include "game/enemies/IBoss.h"
#include "game/objects/Coin.h"
#include "game/objects/ExitGate.h"
#include "game/services/Haptics.h"
#include "game/level/PopupPause.h"
#include "tests/game/enemies/EnemyTestSupport.h"

namespace playtest {
namespace {

// The smallest boss: a stompable enemy that a room can let in.
class StompedBoss final : public EnemyController, public IBoss {
public:
    // This boss has no entrance, so a test can stomp it once its first frame has run.
    void BossAppear() override {}
};

// The level's pool beside the controller, as the level scene builds it.
LevelEffects* AddPool(LevelScene& s) { return s.scene->CreateObject("LevelEffects")->AddComponent<LevelEffects>(); }

// Wires by hand the fields a coin needs: its trigger area, its icon and the layers that may take
// it. The icon is a child object, so it belongs to the coin.
Coin* MakeCoin(LevelScene& s, Vector3 at) {
    GameObject* go = s.scene->CreateObject("Coin");
    go->transform().SetPosition(at);
    auto* area = go->AddComponent<CircleCollider2D>();
    area->SetTrigger(true);
    auto* coin = go->AddComponent<Coin>();
    coin->collider = area;
    coin->icon = s.scene->CreateObject("Icon", go);
    // The mask holds one bit per layer index: index 3 would give 1 << 3 = 8. The taker in the test
    // must be on this layer to collect the coin.
    coin->mask = 1u << Physics2D::NameToLayer("Ball");
    return coin;
}

// Counts the object itself and all its descendants, inactive ones included, so an object with two
// childless children gives 3.
int CountObjects(const GameObject& g) {
    int n = 1;
    for (const auto& child : g.children()) n += CountObjects(*child);
    return n;
}

TEST(LevelEffectsTest, EachCoinStartsItsOwnEffectAndLabelFromAPoolThatNeverGrows) {
    LevelScene s({.withBall = false});
    LevelEffects* pool = AddPool(s);
    std::vector<std::string> labels;
    // Each label is recorded before it goes on to the pool, so the test can count requests while
    // the pool shows them for real.
    s.controller->coinValueTemplate = [&](const std::string& label, Vector3 at) {
        labels.push_back(label);
        pool->ShowValue(label, at);
    };
    s.engine.RunFrames(1);
    auto* taker = s.Body("Taker", {0, 0, 0}, "Ball")->GetComponent<CircleCollider2D>();
    // The baselines are taken after the first frame, once the pool has built its objects. Any
    // growth seen later must then come from the coins.
    const int objects = CountObjects(*pool->gameObject());
    const int systems = pool->systemCount();
    const size_t room = pool->particleRoom();
    ASSERT_GT(systems, 0);

    // Two coins in the same step: two effects, two labels.
    MakeCoin(s, {1, 1, 0})->TriggerEnter(taker);
    MakeCoin(s, {2, 1, 0})->TriggerEnter(taker);
    EXPECT_EQ(pool->started(LevelEffect::Coin), 2);
    EXPECT_EQ(labels.size(), 2u);
    EXPECT_GT(pool->liveParticles(), 0) << "the sparks are out";

    // A hundred more within one second, one every other frame or so.
    for (int i = 0; i < 100; ++i) {
        // Frames run on even i only, so 100 coins share 50 frames and most frames see two pickups.
        // This keeps many bursts and labels alive together, which is what would force a pool that
        // is too small to grow.
        MakeCoin(s, {static_cast<float>(i % 10), 1, 0})->TriggerEnter(taker);
        s.engine.RunFrames(i % 2 == 0 ? 1 : 0);
    }
    // The two coins from the first step still count: 2 + 100 = 102.
    EXPECT_EQ(pool->started(LevelEffect::Coin), 102);
    EXPECT_EQ(CountObjects(*pool->gameObject()), objects) << "no effect or label object made per coin";
    EXPECT_EQ(pool->systemCount(), systems);
    EXPECT_EQ(pool->particleRoom(), room) << "the particles fit the room made when the level was built";

    // Two seconds without new coins let the last bursts and labels run out.
    s.Run(2.0);
    EXPECT_EQ(pool->liveParticles(), 0) << "every burst ends";
    // Labels are direct children of the pool and are hidden rather than destroyed, which is why
    // the object count above can stay constant.
    for (const auto& child : pool->gameObject()->children())
        if (child->GetComponent<CoinValueText>()) {
            EXPECT_FALSE(child->activeSelf()) << "labels hide again";
        }
}

TEST(LevelEffectsTest, ACheckPointReachedTwiceRaisesItsFlagAndShowsItsEffectOnce) {
    LevelScene s({.withBall = false});
    LevelEffects* pool = AddPool(s);
    GameObject* go = s.Body("CheckPoint", {4, 1, 0}, "Trigger");
    auto* cp = go->AddComponent<CheckPoint>();
    GameObject* off = s.scene->CreateObject("FlagOff", go);
    GameObject* on = s.scene->CreateObject("FlagOn", go);
    // The raised flag starts hidden, so raising it shows up as a change from inactive to active.
    on->SetActive(false);
    cp->flagOff = off;
    cp->flagOn = on;
    s.engine.RunFrames(1);
    auto* ball = s.Body("Ball", {4, 1, 0}, "Ball", "Player")->GetComponent<CircleCollider2D>();
    int raised = 0;
    for (int visit = 0; visit < 2; ++visit) {
        const bool wasOn = on->activeSelf();
        cp->TriggerEnter(ball);
        cp->TriggerEnter(ball);  // a second contact in the same step
        // Counts changes, not states: the first visit goes from off to on and adds 1, the second
        // finds the flag already on and adds 0.
        raised += !wasOn && on->activeSelf();
        // The frames between visits make the second one a real return, not another contact in the
        // same step.
        s.engine.RunFrames(5);
    }
    EXPECT_EQ(raised, 1);
    EXPECT_FALSE(off->activeSelf());
    EXPECT_EQ(pool->started(LevelEffect::CheckPoint), 1);
    EXPECT_EQ(s.controller->currentCheckPoint.Get(), cp);
}

// Each event starts its effect once, and only its own.
TEST(LevelEffectsTest, HitsDeathsRevivesStompsAndTheGateEachStartTheirEffectOnce) {
    LevelScene s;
    LevelEffects* pool = AddPool(s);
    s.engine.RunFrames(2);
    BallHealth* health = s.ball->health;
    health->Damage(DamageType::Object, 1, nullptr, true);
    health->Damage(DamageType::Object, 1, nullptr, true);  // still blinking: no second hit
    EXPECT_EQ(pool->started(LevelEffect::Hit), 1);

    // Ends the protection left by the first hit, otherwise the next damage would be ignored like
    // the second call above.
    health->SetInviolable(false);
    // Five points end this life. The fatal blow still counts as a hit, so Hit goes from 1 to 2,
    // while Death starts only later.
    health->Damage(DamageType::Object, 5, nullptr, true);
    EXPECT_EQ(pool->started(LevelEffect::Hit), 2);
    s.Run(2.5);  // the death animation, then its burst
    EXPECT_EQ(pool->started(LevelEffect::Death), 1);
    s.Run(3.0);  // the revive at the start checkpoint
    EXPECT_EQ(pool->started(LevelEffect::Revive), 1);
    EXPECT_FALSE(health->isDie);

    auto e = MakeEnemy<EnemyController>(s, {10, 0, 0}, "enemy_slime", 2);
    s.engine.RunFrames(1);
    // The stomper is placed above the enemy, 1.5 against 0 in height, so the contact reads as a
    // stomp.
    e.enemy->Damage(Stomper(s, {10, 1.5f, 0}));
    EXPECT_EQ(pool->started(LevelEffect::Stomp), 1);
    EXPECT_EQ(pool->started(LevelEffect::BossHit), 0) << "a common enemy is no boss";

    auto boss = MakeEnemy<StompedBoss>(s, {14, 0, 0}, "enemy_slime", 3);
    s.engine.RunFrames(1);
    boss.enemy->Damage(Stomper(s, {14, 1.5f, 0}));
    boss.enemy->Damage(Stomper(s, {14, 1.6f, 0}));  // the same step: one hit
    EXPECT_EQ(pool->started(LevelEffect::BossHit), 1);
    EXPECT_EQ(pool->started(LevelEffect::Stomp), 1) << "a boss's hit is not a common stomp";

    GameObject* gateObj = s.Body("Gate", {20, 1, 0}, "Trigger");
    auto* gate = gateObj->AddComponent<Gate>();
    gate->ballLayer = 1u << Physics2D::NameToLayer("Ball");
    gate->target = gateObj;
    auto* ballArea = s.ballObj->GetComponent<CircleCollider2D>();
    // No frame runs between the two calls, so the gate itself must remember that it is already
    // open.
    gate->Open(ballArea);
    gate->Open(ballArea);
    EXPECT_EQ(pool->started(LevelEffect::Gate), 1);
    // Kinds that nothing in this test triggers must still be at zero, which catches an event that
    // starts the wrong effect.
    for (LevelEffect other : {LevelEffect::Coin, LevelEffect::Star, LevelEffect::Heal, LevelEffect::Life})
        EXPECT_EQ(pool->started(other), 0) << LevelEffects::Name(other);
}

TEST(LevelEffectsTest, TheHudBallWearsTheSkinItIsGivenAndReactsLikeTheBall) {
    LevelScene s;
    GameObject* view = s.scene->CreateObject("BallUI");
    auto* skeleton = view->AddComponent<SkeletonAnimation>("ball");
    s.controller->ballUI = skeleton;
    ASSERT_TRUE(skeleton->valid());
    // The last skin of the list, king, stays on and is checked again after the mood changes below.
    for (const char* skin : {"ocean", "panda", "king"}) {
        s.controller->SetSkin(skin);
        EXPECT_EQ(skeleton->skeleton()->SkinName(), skin);
        EXPECT_EQ(s.controller->currentSkin, skin);
    }

    s.ball->health->Damage(DamageType::Object, 1, nullptr, true);
    EXPECT_EQ(skeleton->CurrentAnimationName(), GamePlayController::BallUiHurt);
    // The extra 0.1 s carries the clock past the end of the mood, so the check does not sit on the
    // boundary frame.
    s.Run(GamePlayController::kBallUiMoodSeconds + 0.1);
    EXPECT_EQ(skeleton->CurrentAnimationName(), GamePlayController::BallUiIdle);
    s.controller->CollectStar(nullptr);
    EXPECT_EQ(skeleton->CurrentAnimationName(), GamePlayController::BallUiSmile);
    EXPECT_EQ(skeleton->skeleton()->SkinName(), "king") << "a mood keeps the skin";

    s.Run(GamePlayController::kBallUiMoodSeconds + 0.1);
    // The earlier hit may still protect the ball, so the protection is lifted before the fatal
    // one.
    s.ball->health->SetInviolable(false);
    s.ball->health->Damage(DamageType::Object, 5, nullptr, true);
    s.Run(2.0);
    EXPECT_EQ(skeleton->CurrentAnimationName(), GamePlayController::BallUiHurt) << "a lost life winces until the revive";
    s.Run(2.0);
    EXPECT_FALSE(s.ball->health->isDie);
    EXPECT_EQ(skeleton->CurrentAnimationName(), GamePlayController::BallUiSmile) << "and smiles back";
}

TEST(LevelEffectsTest, HitsAndDeathsRumbleOnlyWithVibrationOn) {
    // The vibration setting outlives a scene, so the value found here is put back at the end for
    // the tests that follow.
    const bool before = PopupPause::IsVibrationOn();
    for (const bool on : {false, true}) {
        SCOPED_TRACE(on ? "vibration on" : "vibration off");
        std::vector<HapticKind> played;
        // The handler refers to the vector of this round, so it has to be cleared before the round
        // ends and the vector is gone.
        Haptics::SetRumbleHandler([&](HapticKind kind) {
            played.push_back(kind);
            return true;
        });
        PopupPause::SetVibration(on);
        LevelScene s;
        s.engine.RunFrames(2);
        s.ball->health->Damage(DamageType::Object, 1, nullptr, true);
        s.ball->health->SetInviolable(false);
        s.ball->health->Damage(DamageType::Object, 5, nullptr, true);
        // Order matters: the light hit comes first as Vibrate, the fatal one second as a single
        // HeavyImpact. Both arrive without a frame being run after the damage.
        const std::vector<HapticKind> expected =
            on ? std::vector<HapticKind>{HapticKind::Vibrate, HapticKind::HeavyImpact} : std::vector<HapticKind>{};
        EXPECT_EQ(played, expected);
        Haptics::SetRumbleHandler(nullptr);
    }
    PopupPause::SetVibration(before);
}

}  // namespace
}  // namespace playtest
