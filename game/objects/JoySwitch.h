#pragma once
// A lever the ball pushes over. A two-way lever goes between offAngle and onAngle and only
// yields to a push that sends it the way it turns (a lever turning right is pushed from the
// left); a one-time lever falls over, away from the body that pushed it, and stays down. The switch flips when the lever has finished its turn.
#include "engine/core/Object.h"
#include "game/objects/Switch.h"

namespace rb {
class OperationRegistry;
}

namespace rb::game {

class SimpleAudio;

class JoySwitch final : public Switch {
public:
    static constexpr float kFallenDegrees = 90.0f;

    bool oneTime = false;
    float offAngle = 30.0f;   // degrees of the lever's local z angle when off
    float onAngle = -30.0f;   // degrees when on
    WeakRef<SimpleAudio> simpleAudio;  // the lever plays nothing itself; level data may

    static void DeclareOperations(OperationRegistry& registry);

    void Start() override;
    void TriggerEnter(Collider2D* other);

    bool turning() const { return _turning; }
    bool pushed() const { return _trigger; }

private:
    void FinishTurn();

    bool _trigger = false;
    // A push that lands while the lever is still going over is ignored: a second turn to the
    // same angle would flip the switch back the moment it arrives.
    bool _turning = false;
};

}  // namespace rb::game
