#pragma once
// The burst of coins a boss leaves: its children (each a Coin on a body) stay hidden until
// Active throws them out; they can be picked up one second later, once clear of the boss.
#include "engine/core/Component.h"

namespace rb {
class OperationRegistry;
}

namespace rb::game {

class BossCoin final : public Component {
public:
    static constexpr float kArmSeconds = 1.0f;  // scaled

    // The force each coin is thrown with, in whole force units: x from minX up to but not
    // including maxX, y likewise.
    int minX = -150, maxX = 150, minY = 250, maxY = 450;

    static void DeclareOperations(OperationRegistry& registry);

    void Active();
    bool armed() const { return _armed; }

private:
    Routine ArmRoutine();
    bool _armed = false;
};

}  // namespace rb::game
