#include "game/ball/BallMagnetic.h"

#include "engine/core/GameObject.h"
#include "game/ball/BallController.h"

namespace rb::game {

void BallMagnetic::Init(BallController* controller) { _controller = controller; }

void BallMagnetic::ActiveMagnet(bool active) {
    if (GameObject* area = magnetic.Get()) area->SetActive(active);
}

void BallMagnetic::CollectingCoin() {
    ++_coinCollectCount;
    if (GameObject* glow = magnetEffect.Get()) glow->SetActive(true);
}

void BallMagnetic::Collected() {
    // An arrival with none on the way (reported twice) must not drive the count below zero,
    // where the next flight would never show the glow again.
    if (_coinCollectCount <= 0) return;
    --_coinCollectCount;
    if (_coinCollectCount == 0)
        if (GameObject* glow = magnetEffect.Get()) glow->SetActive(false);
}

}  // namespace rb::game
