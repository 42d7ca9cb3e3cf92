/*
 * Rolls the inherited patrol once per physics step until isDie is set.
 */
#include "game/enemies/E1.h"

namespace rb::game {

void E1::Start() {
    RollingPatrol::Start();
    Idle();
}

void E1::FixedUpdate() {
    if (!isDie) Patrol();
}

}  // namespace rb::game
