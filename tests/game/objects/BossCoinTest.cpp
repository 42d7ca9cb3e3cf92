/*
 * Follows one burst of coins from hidden to released, armed and paid out. Active() shows the coins
 * with their colliders off, and after the arming time the colliders come on and a touch by the
 * ball adds to the level's total.
 */
#include "game/objects/BossCoin.h"

#include <gtest/gtest.h>

#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/objects/Coin.h"
#include "tests/game/level/GamePlayControllerFixture.h"

namespace playtest {
namespace {

TEST(BossCoinTest, ThrownCoinsFromAHiddenBurstCanBeTakenOnlyAfterASecond) {
    LevelScene s({.withBall = false});
    s.data->coinValueInGame = 10;
    GameObject* burst = s.scene->CreateObject("BossCoin");
    burst->transform().SetPosition({0, 3, 0});
    burst->SetActive(false);  // hidden until the boss dies, as the level builds it
    auto* coins = burst->AddComponent<BossCoin>();
    std::vector<CircleCollider2D*> areas;
    for (int i = 0; i < 3; ++i) {
        GameObject* c = s.scene->CreateObject("Coin", burst);
        c->SetActive(false);
        c->AddComponent<Rigidbody2D>();
        areas.push_back(c->AddComponent<CircleCollider2D>());
        areas.back()->SetTrigger(true);
        c->AddComponent<Coin>()->mask = 1u << Physics2D::NameToLayer("Ball");
    }
    coins->Active();
    // The ball appears right where the coins start, so a coin that could be taken too early would
    // have its chance.
    Collider2D* ball = s.Body("Ball", {0, 3, 0}, "Ball")->GetComponent<CircleCollider2D>();
    for (const auto& child : burst->children()) {
        EXPECT_TRUE(child->activeSelf());
        EXPECT_FALSE(child->GetComponent<CircleCollider2D>()->enabled()) << "unarmed while thrown";
    }
    s.Run(0.5);
    EXPECT_FALSE(coins->armed());
    // With the 0.5 s before, this passes the arming time by half a second.
    s.Run(BossCoin::kArmSeconds);
    ASSERT_TRUE(coins->armed());
    for (CircleCollider2D* area : areas) {
        EXPECT_TRUE(area->enabled());
        // Called by hand, so the payout does not depend on where each coin landed.
        area->GetComponent<Coin>()->TriggerEnter(ball);
    }
    // Three coins worth 10 each.
    EXPECT_EQ(s.controller->totalCoin, 30);
}

}  // namespace
}  // namespace playtest
