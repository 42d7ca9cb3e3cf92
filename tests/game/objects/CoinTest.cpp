/*
 * Checks how a coin reacts to a collider entering its area: which layers may collect it, what it
 * pays, how it flies while the magnet is active and how its area is switched. MakeCoin builds the
 * coin by hand inside a LevelScene, and the tests call TriggerEnter themselves, so no physics
 * contact has to take place. Results are read from the controller's total and from the icon,
 * effect and area kept in CoinSetup.
 */
#include "game/objects/Coin.h"

#include <gtest/gtest.h>

#include "engine/physics/CircleCollider2D.h"
#include "tests/game/level/GamePlayControllerFixture.h"

namespace playtest {
namespace {

struct CoinSetup {
    Coin* coin = nullptr;
    GameObject* icon = nullptr;
    GameObject* effect = nullptr;
    CircleCollider2D* area = nullptr;
};

// The returned pointers refer to objects created in s.scene, so use them only while that scene
// lives.
CoinSetup MakeCoin(LevelScene& s, Vector3 at) {
    CoinSetup c;
    GameObject* go = s.scene->CreateObject("Coin");
    go->transform().SetPosition(at);
    c.area = go->AddComponent<CircleCollider2D>();
    c.area->SetTrigger(true);
    c.icon = s.scene->CreateObject("Icon", go);
    c.effect = s.scene->CreateObject("Effect", go);
    // Starts switched off, so finding it active later proves that collecting turned it on.
    c.effect->SetActive(false);
    c.coin = go->AddComponent<Coin>();
    c.coin->icon = c.icon;
    c.coin->effect = c.effect;
    // The mask holds one bit per layer number, hence the shift.
    c.coin->mask = 1u << Physics2D::NameToLayer("Ball");
    return c;
}

TEST(CoinTest, OnlyCollidersOnTheMaskCollectOnceWithTheMultiplier) {
    struct Case {
        const char* name;
        const char* layer;
        int multiplier;
        int expectedCoins;
    } cases[] = {
        {"ball layer", "Ball", 1, 100},
        {"ball layer after a 3x multiplier", "Ball", 3, 300},
        {"box layer", "Box", 1, 0},
        {"ball's area layer", "BallArea", 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LevelScene s({.withBall = false});
        s.data->coinValueInGame = 100;
        s.controller->SetXCoin(c.multiplier);
        CoinSetup coin = MakeCoin(s, {3, 1, 0});
        auto* other = s.Body("Other", {0, 0, 0}, c.layer)->GetComponent<CircleCollider2D>();
        coin.coin->TriggerEnter(other);
        coin.coin->TriggerEnter(other);  // a second contact in the same step
        const bool collected = c.expectedCoins > 0;
        // At 100 a coin and a multiplier of 3, both contacts together must give 300; 600 would
        // mean the second one paid too.
        EXPECT_EQ(s.controller->totalCoin, c.expectedCoins);
        EXPECT_EQ(coin.coin->collected(), collected);
        EXPECT_EQ(coin.icon->activeSelf(), !collected);
        EXPECT_EQ(coin.effect->activeSelf(), collected);
        EXPECT_EQ(coin.area->enabled(), !collected);
    }
}

TEST(CoinTest, WithTheMagnetTheCoinHomesInOnAMovingCollectorForHalfASecond) {
    LevelScene s({.withBall = false});
    s.controller->magnetActive = true;
    CoinSetup coin = MakeCoin(s, {4, 2, 0});
    GameObject* collector = s.Body("Collector", {0, 0, 0}, "Ball");
    coin.coin->TriggerEnter(collector->GetComponent<CircleCollider2D>());
    EXPECT_TRUE(coin.coin->flying());
    EXPECT_FALSE(coin.area->enabled());
    // The collector backs away 0.1 units a frame, 1.5 in these 15 frames, so the coin has to
    // follow it rather than its first position.
    for (int frame = 0; frame < 15; ++frame) {
        collector->transform().Translate({-0.1f, 0, 0});
        s.engine.RunFrames(1);
    }
    // A quarter second in: on its way, not yet counted.
    EXPECT_EQ(s.controller->totalCoin, 0);
    const float gap = (coin.icon->transform().Position() - collector->transform().Position()).Magnitude();
    EXPECT_GT(gap, 0.1f);
    // The starting distance is the root of 20, about 4.47.
    EXPECT_LT(gap, (Vector3{4, 2, 0}).Magnitude());
    // Sixteen more frames make 31, one past the 30 that fill half a second.
    for (int frame = 0; frame < 16; ++frame) {
        collector->transform().Translate({-0.1f, 0, 0});
        s.engine.RunFrames(1);
    }
    EXPECT_EQ(s.controller->totalCoin, s.data->coinValueInGame);
    EXPECT_FALSE(coin.coin->flying());
    EXPECT_FALSE(coin.icon->activeSelf());
    // The collector can take one more step of 0.1 after the effect has come to rest, which the
    // tolerance of 0.11 allows.
    EXPECT_NEAR(coin.effect->transform().Position().x, collector->transform().Position().x, 0.11f);
}

TEST(CoinTest, SetCanCollectSwitchesTheArea) {
    LevelScene s({.withBall = false});
    CoinSetup coin = MakeCoin(s, {0, 0, 0});
    coin.coin->SetCanCollect(false);
    EXPECT_FALSE(coin.area->enabled());
    coin.coin->SetCanCollect(true);
    EXPECT_TRUE(coin.area->enabled());
}

}  // namespace
}  // namespace playtest
