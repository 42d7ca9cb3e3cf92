/*
 * Turns one entry into the coin's area into one payout. TriggerEnter latches the coin and switches
 * its area off, then either collects within the same call or sets up a flight that Update carries
 * on frame by frame. Both routes end in Collect, which reports the value to the level controller,
 * starts the effect and hides the icon.
 */
#include "game/objects/Coin.h"

#include "engine/core/GameObject.h"
#include "engine/core/OperationRegistry.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/ContactEvent.h"
#include "game/data/GameDataManager.h"
#include "game/level/GamePlayController.h"
#include "game/services/Extended.h"

namespace rb::game {

void Coin::DeclareOperations(OperationRegistry& registry) {
    registry.Add<Coin>("SetCanCollect", &Coin::SetCanCollect);
    ContactOperations<Collider2D*>::Global().Add<Coin>("TriggerEnter", &Coin::TriggerEnter);
}

void Coin::Awake() {
    if (!collider) collider = GetComponent<Collider2D>();
}

void Coin::TriggerEnter(Collider2D* other) {
    // The latch comes after the layer test, so a body off the mask leaves the coin free to be
    // taken.
    if (_taken || !other || !Extended::IsInLayerMask(other->gameObject(), mask)) return;
    _taken = true;
    if (Collider2D* area = collider.Get()) area->SetEnabled(false);
    GamePlayController* level = GamePlayController::Instance();
    if (!level || !level->IsMagnetActive() || !icon) {
        Collect();
        return;
    }
    _collector = other->gameObject();
    _flying = true;
    _flightLeftSeconds = kFlightSeconds;
    level->SetCollectingCurrency();
}

// Switches only the area. It does not clear _taken, so a coin already taken stays taken when its
// area comes back on.
void Coin::SetCanCollect(bool active) {
    if (Collider2D* area = collider.Get()) area->SetEnabled(active);
}

void Coin::Update() {
    if (!_flying) return;
    GameObject* flyer = icon.Get();
    GameObject* to = _collector.Get();
    const float dt = Time::deltaTime();
    // The strict comparison keeps the fraction below 1 and the divisor above zero. With 0.5 s left
    // and a 0.1 s frame the icon covers 0.2 of the gap, in the next such frame 0.1 / 0.4 = 0.25 of
    // what remains.
    if (flyer && to && dt < _flightLeftSeconds) {
        // Closing the same fraction of the gap as of the time left lands on a moving collector
        // exactly when the half second is over.
        const Vector3 from = flyer->transform().Position();
        const Vector3 goal = to->transform().Position();
        flyer->transform().SetPosition(from + (goal - from) * (dt / _flightLeftSeconds));
        _flightLeftSeconds -= dt;
        return;
    }
    // The last frame lands exactly on the collector. If the icon or the collector has gone, the
    // flight ends here early and the coin still counts.
    if (flyer && to) flyer->transform().SetPosition(to->transform().Position());
    _flying = false;
    // Answers the SetCollectingCurrency call made when the flight began.
    if (auto* level = GamePlayController::Instance()) level->SetCollectedCurrency();
    Collect();
}

void Coin::Collect() {
    if (_collected) return;
    _collected = true;
    GameDataManager* data = GameDataManager::Instance();
    const int value = data ? data->coinValueInGame : kValueWithoutGameData;
    GameObject* shown = icon.Get();
    if (auto* level = GamePlayController::Instance()) level->CollectCoin(value, shown ? shown : gameObject());
    if (GameObject* fx = effect.Get()) {
        // The effect is moved before it is activated, so it starts where the icon ended up, which
        // after a flight is at the collector.
        if (shown) fx->transform().SetPosition(shown->transform().Position());
        fx->SetActive(true);
    }
    if (shown) shown->SetActive(false);
}

}  // namespace rb::game
