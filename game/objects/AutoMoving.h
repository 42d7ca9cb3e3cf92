#pragma once
// A way-point walker that runs by itself: round a closed loop or back and forth along an open
// path, started at once, on first sight of detectCamera, or by its first Active().
#include "engine/core/Event.h"
#include "game/objects/BaseMoving.h"

namespace rb {
class OperationRegistry;
}

namespace rb::game {

class AutoMoving : public BaseMoving {
public:
    bool autoMove = true;
    bool onBallEnterMove = false;
    bool openEnded = false;
    SceneEvent onMoveNextComplete;
    SceneEvent onStartMoving;
    SceneEvent onMovingEvent;
    SceneEvent onMoveBackComplete;
    WeakRef<SimpleAudio> simpleAudio;
    AudioClipRef movingSound;
    AudioClipRef stopSound;
    WeakRef<GameObject> detectCamera;  // a picture whose first sight starts the walk

    static void DeclareOperations(OperationRegistry& registry);

    void Start() override;
    std::vector<Vector3> GetListPoint() const override;

    void Active();
    void DeActive();
    void Stop();

    bool started() const { return _started; }
    bool increasing() const { return _increase; }

protected:
    void Auto();

private:
    Routine WaitForSight();
    void StepStart();
    void StepFrame();
    void WalkBack();

    bool _increase = true;
    bool _started = false;
};

}  // namespace rb::game
