#pragma once
// Base of the level's way-point walkers: the way points (the active children of pointParent, in
// order), the drawn path, and one speed-based step of the target towards a way point, forward or
// backward. AutoMoving and TriggerMoving decide which steps to take.
#include <functional>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace rb {
class LineRenderer;
}

namespace rb::game {

class SimpleAudio;

class BaseMoving : public Component {
public:
    static constexpr float kSamePlace = 0.00001f;  // units: closer positions count as one

    WeakRef<GameObject> target;       // what moves
    WeakRef<GameObject> pointParent;  // its active children mark the way points
    Ease curve = Ease::Linear;        // forward steps
    Ease reserveCurve = Ease::Linear; // backward steps
    float speed = 1.0f;               // units/s forward
    float reserveSpeed = 1.0f;        // units/s backward
    float stepStartDelay = 0.0f;      // s before every step
    WeakRef<LineRenderer> line;       // draws the path, when set
    std::vector<Vector3> pointList;   // world positions
    bool startAtFirstPoint = false;
    Tween currentTween;
    int pointIndex = 0;               // the last way point reached

    // Reads the way points, places the target on the first one when asked and draws the path.
    // Runs on creation; a factory that sets the target or the points later runs it again.
    void Awake() override;
    void CollectPoints();
    const std::vector<Vector3>& PointList() const { return pointList; }

    // The points the line draws.
    virtual std::vector<Vector3> GetListPoint() const { return pointList; }
    // Every frame of every step; forward steps pass true.
    virtual void OnTweenUpdate(bool /*onMoveNext*/) {}

protected:
    // One step of the target to pointList[endIndex]. Callbacks may be empty.
    void MoveNext(int endIndex, std::function<void()> complete, std::function<void()> onMove = {},
                  std::function<void()> onStart = {}, bool ignoreTimeScale = false);
    void MoveBack(int endIndex, std::function<void()> complete, std::function<void()> onMove = {},
                  std::function<void()> onStart = {}, bool ignoreTimeScale = false);
    // Stops every tween of the target where it stands, with no callback.
    void StopTarget();
    int PointCount() const { return static_cast<int>(pointList.size()); }

    // The sound helpers skip a missing player or clip.
    static void PlayLoop(SimpleAudio* audio, const AudioClipRef& clip);
    static void PlayOnce(SimpleAudio* audio, const AudioClipRef& clip);

private:
    void Step(bool forward, int endIndex, std::function<void()> complete, std::function<void()> onMove,
              std::function<void()> onStart, bool ignoreTimeScale);
};

}  // namespace rb::game
