#include "game/objects/BossCoin.h"

#include "engine/core/GameObject.h"
#include "engine/core/OperationRegistry.h"
#include "engine/core/Random.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/objects/Coin.h"

namespace rb::game {

namespace {

int Draw(int from, int toExclusive) { return toExclusive > from ? Random::Range(from, toExclusive) : from; }

}  // namespace

void BossCoin::DeclareOperations(OperationRegistry& registry) { registry.Add<BossCoin>("Active", &BossCoin::Active); }

void BossCoin::Active() {
    // The burst may be called while still hidden; its arming routine needs it awake.
    if (!gameObject()->activeSelf()) gameObject()->SetActive(true);
    for (const auto& child : gameObject()->children()) {
        // Switched on first, so a coin that has never been awake finds its area before it is
        // switched off for the throw.
        child->SetActive(true);
        if (Coin* coin = child->GetComponent<Coin>()) coin->SetCanCollect(false);
        if (auto* body = child->GetComponent<Rigidbody2D>())
            body->AddForce({static_cast<float>(Draw(minX, maxX)), static_cast<float>(Draw(minY, maxY))});
    }
    StartRoutine(ArmRoutine());
}

Routine BossCoin::ArmRoutine() {
    co_await WaitForSeconds(kArmSeconds);
    for (const auto& child : gameObject()->children())
        if (Coin* coin = child->GetComponent<Coin>()) coin->SetCanCollect(true);
    _armed = true;
}

}  // namespace rb::game
