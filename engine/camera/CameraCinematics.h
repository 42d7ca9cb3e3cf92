#pragma once
// Camera cut-scenes: a list of targets the camera flies to in turn, each with an ease time, a
// hold time (-1 holds until GoToNextTarget) and a zoom; after the last it flies back to what the
// rig follows over returnTime. Runs on real time, so it plays while the game's time scale is 0.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace rb {

class GameObject;

enum class CinematicEase { Linear, EaseInOut };

struct CinematicTarget {
    WeakRef<GameObject> target;   // a target that is gone is flown to where it was last seen
    float easeTime = 1.0f;        // s to fly there
    float holdTime = 1.0f;        // s to stay; -1 until GoToNextTarget
    float zoom = 1.0f;
    CinematicEase ease = CinematicEase::EaseInOut;
};

enum class CinematicState { Idle, Flying, Holding, Returning };

class CameraCinematics final : public Component {
public:
    std::vector<CinematicTarget> targets;
    float returnTime = 1.0f;      // s to fly back
    CinematicEase returnEase = CinematicEase::EaseInOut;

    EventList<> started;
    EventList<int> targetReached; // index of the target
    EventList<> finished;

    void AddTarget(GameObject* target, float easeTime, float holdTime, float zoom = 1.0f,
                   CinematicEase ease = CinematicEase::EaseInOut);
    void ClearTargets() { targets.clear(); }
    // Starts from the camera's current view; does nothing (and warns) with no targets.
    void Play();
    // Ends the current hold (or flight) and moves on; after the last target the camera returns.
    void GoToNextTarget();
    // Ends at once, camera back with the rig, no finished event.
    void Stop();

    CinematicState state() const { return state_; }
    bool isPlaying() const { return state_ != CinematicState::Idle; }
    int currentIndex() const { return index_; }

    // For the rig: the view this frame given where following would put it; false when idle.
    bool Evaluate(float unscaledDt, Vector2 followPosition, Vector2& position, float& zoom);

private:
    Vector2 TargetPoint(int index);
    void BeginFlight(int index, Vector2 from, float fromZoom);
    CinematicState state_ = CinematicState::Idle;
    int index_ = -1;
    float clock_ = 0;
    Vector2 from_, current_;
    float fromZoom_ = 1, currentZoom_ = 1;
    std::vector<Vector2> lastSeen_;
};

}  // namespace rb
