#pragma once
// The state of an enemy driven by one long routine (the third boss); its areas follow it.
#include <cstdint>

namespace rb::game {

enum class EnemyStatement : int32_t {
    Dead = 0,
    Moving = 1,
    Idle = 2,
    JumpingUp = 3,
    JumpingDown = 4,
    Grounded = 5,
    Attacking = 6,
    Stunning = 7,
    Damaged = 8,
    None = 9,
};

}  // namespace rb::game
