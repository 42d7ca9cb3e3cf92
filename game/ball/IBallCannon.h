#pragma once
// A cannon that holds the ball: asked to fire, it calls back once the ball leaves the barrel.
#include <functional>

namespace rb::game {

class IBallCannon {
public:
    virtual ~IBallCannon() = default;
    virtual void Shoot(std::function<void()> fired) = 0;
};

}  // namespace rb::game
