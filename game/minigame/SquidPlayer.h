#pragma once
// A computer rival of the red-light/green-light race: rolls into its lane, runs whenever the
// doll shows green and stops whenever it shows red, each after a short random reaction delay.
// One that reacts too slowly to red is shot by the controller. Its reaction delays count only
// while the race is played, so a pause never lets a waiting reaction run out.
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/tween/Tween.h"

namespace rb::game {

class BallAnimation;
class SquidGameController;

class SquidPlayer final : public Component {
public:
    bool isReady = false;   // rolled into its start place
    bool isMoving = false;  // running now
    bool isDead = false;    // its death animation has finished
    bool isWin = false;     // crossed the finish line

    WeakRef<GameObject> start, end;  // marks of its own lane
    WeakRef<GameObject> blood;       // hit effect
    WeakRef<BallAnimation> anim;     // the ball; its parent object is the body every move acts on
    float rollSpeed = 10.0f;         // rolling rate factor, per second
    float moveSpeed = 1.5f;          // units/s
    float delayGreen = 0.6f;         // s, longest reaction to green
    float delayRed = 0.4f;           // s, longest reaction to red

    void Init(SquidGameController* controller, const std::string& skin, float finishPos, float difficulty);
    void Pause();
    void Resume();
    void Kill();

    void OnDestroy() override;

private:
    GameObject* Body() const;
    void Leave();
    void OnRed();
    void OnGreen();
    void StartReaction(bool green);
    void RollStep();
    void RunStep();
    Routine React(bool green, float wait);

    WeakRef<SquidGameController> _controller;
    float _difficulty = 0;
    float _finishPosX = 0;
    bool _tempMoving = false;
    uint32_t _redId = 0, _greenId = 0;  // our listeners on the controller's light lists
    RoutineHandle _redRoutine, _greenRoutine;
    Tween _approach, _run;
};

}  // namespace rb::game
