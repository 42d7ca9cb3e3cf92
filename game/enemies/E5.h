#pragma once
// A spider that goes up and down on a thread between its anchor and its body, pausing before
// each leg.
#include "engine/audio/AudioClip.h"
#include "engine/core/Object.h"
#include "game/enemies/EnemyController.h"

namespace rb {
class LineRenderer;
}

namespace rb::game {

class E5 final : public EnemyController {
public:
    bool moving = false;
    bool moveDown = true;             // the next leg: toward `down` (true) or `top`
    WeakRef<GameObject> top, down;    // end markers; only their y counts
    float idleDuration = 1.0f;        // s of pause before each leg
    float moveSpeed = 2.0f;           // units/s
    WeakRef<GameObject> icon;         // the moving body
    WeakRef<LineRenderer> silk;       // the thread
    std::string moveAnim = "move";
    AudioClipRef moveSound;           // loops while moving

    void Start() override;
    void Die() override;

private:
    void ActionStep();
    void DrawSilk();
    void StopMoveSound();
};

}  // namespace rb::game
