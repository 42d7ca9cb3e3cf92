#include "game/objects/SquareCoin.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"

namespace rb::game {

namespace {
constexpr float kMinSpeed = 0.01f;  // units/s; a ring never stands still for ever in one step
}

void SquareCoin::Awake() {
    listCoin.clear();
    _places.clear();
    for (const auto& child : gameObject()->children()) {
        listCoin.emplace_back(child.get());
        _places.push_back(child->transform().LocalPosition());
    }
    _step = 0;
    SetTargets();
}

void SquareCoin::SetTargets() {
    // Step 0 goes one place back, step 1 home, step k one place on from step k - 1.
    const int n = static_cast<int>(_places.size());
    localPos.assign(static_cast<size_t>(n), Vector3{});
    for (int i = 0; i < n; ++i) {
        const int shift = _step == 0 ? -1 : _step - 1;
        const int place = ((i + shift) % n + n) % n;
        localPos[static_cast<size_t>(i)] = _places[static_cast<size_t>(place)];
    }
}

void SquareCoin::Start() {
    if (listCoin.empty()) {
        Log::Warn("SquareCoin: " + gameObject()->name + " has no coins to move");
        return;
    }
    StartRoutine(Cycle());
}

Routine SquareCoin::Cycle() {
    for (;;) {
        isAnimating = true;
        // The farthest coin of the step moves at `speed`, the others slower, so that all of
        // them arrive together and none waits at a place for the rest.
        float longest = 0;
        for (size_t i = 0; i < listCoin.size(); ++i)
            if (GameObject* coin = listCoin[i].Get())
                longest = std::max(longest, (localPos[i] - coin->transform().LocalPosition()).Magnitude());
        const float seconds = longest / std::max(speed, kMinSpeed);
        _moves.clear();
        for (size_t i = 0; i < listCoin.size(); ++i) {
            GameObject* coin = listCoin[i].Get();
            if (!coin) continue;
            _moves.push_back(Tweens::LocalMove(coin->transform(), localPos[i], seconds).SetEase(Ease::Linear));
        }
        co_await WaitUntil([this] {
            return std::none_of(_moves.begin(), _moves.end(), [](const Tween& t) { return t.IsActive(); });
        });
        // A step of nothing (every place the same) must not spin the routine within one frame.
        if (seconds <= 0) co_await NextFrame();
        isAnimating = false;
        ++_step;
        SetTargets();
    }
}

}  // namespace rb::game
