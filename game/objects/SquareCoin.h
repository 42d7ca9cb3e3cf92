#pragma once
// A ring of coins running round a closed path made by the coins' own starting places: each step
// moves every coin to a neighbouring place (the first step one place back, the second home
// again, then one place on per step). Every coin of a step arrives at once, and the places are
// the starting ones, so the coins keep their spacing however long the ring runs.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/tween/Tween.h"

namespace rb::game {

class SquareCoin final : public Component {
public:
    std::vector<WeakRef<GameObject>> listCoin;  // the direct children, in child order
    float speed = 2.0f;  // units/s of the coin that moves farthest in a step, in the parent's space
    bool isAnimating = false;                    // a step is running
    std::vector<Vector3> localPos;               // each coin's target for the step

    void Awake() override;
    void Start() override;

    int step() const { return _step; }

private:
    Routine Cycle();
    void SetTargets();

    std::vector<Vector3> _places;  // the coins' starting local positions
    std::vector<Tween> _moves;
    int _step = 0;
};

}  // namespace rb::game
