/*
 * Works out the camera's position and zoom while it tours a list of targets. Play captures the
 * current view and starts the first flight; Evaluate then advances the clock each frame and moves
 * from Flying to Holding, on to the next target, and after the last through Returning to Idle.
 * Every leg starts from the view held in current_ and currentZoom_, so an interrupted leg
 * continues without a jump.
 */
#include "engine/camera/CameraCinematics.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"

namespace rb {
namespace {
float Ease(CinematicEase ease, float t) {
    t = Mathf::Clamp01(t);
    if (ease == CinematicEase::Linear) return t;
    // Cubic in both halves, meeting at 0.5: t 0.25 gives 0.0625 and t 0.75 gives 0.9375.
    return t < 0.5f ? 4 * t * t * t : 1 - (-2 * t + 2) * (-2 * t + 2) * (-2 * t + 2) / 2;
}
}  // namespace

void CameraCinematics::AddTarget(GameObject* target, float easeTime, float holdTime, float zoom, CinematicEase ease) {
    CinematicTarget t;
    t.target = target;
    t.easeTime = easeTime;
    t.holdTime = holdTime;
    t.zoom = zoom;
    t.ease = ease;
    targets.push_back(t);
}

Vector2 CameraCinematics::TargetPoint(int index) {
    auto i = static_cast<size_t>(index);
    // Targets added during play have no remembered point yet and get the current view, so one that
    // is gone before it is ever seen leaves the camera where it is.
    if (lastSeen_.size() < targets.size()) lastSeen_.resize(targets.size(), current_);
    if (GameObject* g = targets[i].target.Get()) lastSeen_[i] = Vector2(g->transform().Position());
    return lastSeen_[i];
}

void CameraCinematics::BeginFlight(int index, Vector2 from, float fromZoom) {
    state_ = CinematicState::Flying;
    index_ = index;
    clock_ = 0;
    from_ = from;
    fromZoom_ = fromZoom;
}

void CameraCinematics::Play() {
    if (targets.empty()) {
        Log::Warn("camera cinematic on '" + gameObject()->name + "': no targets to show");
        return;
    }
    Vector3 p = transform().Position();
    current_ = {p.x, p.y};
    const Camera* cam = gameObject()->GetComponent<Camera>();
    currentZoom_ = cam ? cam->zoom : 1.0f;
    lastSeen_.assign(targets.size(), current_);
    BeginFlight(0, current_, currentZoom_);
    // Raised last, so a listener that calls Stop or GoToNextTarget acts on a cinematic that is
    // fully set up.
    started.Invoke();
}

void CameraCinematics::GoToNextTarget() {
    // Ignored when idle or already returning, so a repeated call can't restart the flight back.
    if (state_ != CinematicState::Flying && state_ != CinematicState::Holding) return;
    if (index_ + 1 < static_cast<int>(targets.size())) {
        BeginFlight(index_ + 1, current_, currentZoom_);
        return;
    }
    state_ = CinematicState::Returning;
    clock_ = 0;
    from_ = current_;
    fromZoom_ = currentZoom_;
}

void CameraCinematics::Stop() {
    state_ = CinematicState::Idle;
    index_ = -1;
}

bool CameraCinematics::Evaluate(float unscaledDt, Vector2 followPosition, Vector2& position, float& zoom) {
    if (state_ == CinematicState::Idle) return false;
    // The list may have shrunk during play. An index past the end always leads GoToNextTarget to
    // Returning, which reads no target.
    if (index_ >= static_cast<int>(targets.size()) && state_ != CinematicState::Returning) GoToNextTarget();
    clock_ += unscaledDt;
    switch (state_) {
        case CinematicState::Flying: {
            const CinematicTarget& t = targets[static_cast<size_t>(index_)];
            // An ease time of 0 arrives in the first frame and avoids a division by zero.
            float u = t.easeTime > 0 ? clock_ / t.easeTime : 1.0f;
            float e = Ease(t.ease, u);
            current_ = Vector2::Lerp(from_, TargetPoint(index_), e);
            currentZoom_ = Mathf::LerpUnclamped(fromZoom_, t.zoom, e);
            if (u >= 1.0f) {
                state_ = CinematicState::Holding;
                clock_ = 0;
                // The state is changed before the event so a listener can move on at once. The
                // reference t is not used after it, because a listener may alter targets.
                targetReached.Invoke(index_);
            }
            break;
        }
        case CinematicState::Holding: {
            const CinematicTarget& t = targets[static_cast<size_t>(index_)];
            current_ = TargetPoint(index_);
            currentZoom_ = t.zoom;
            if (t.holdTime >= 0 && clock_ >= t.holdTime) GoToNextTarget();
            break;
        }
        case CinematicState::Returning: {
            float u = returnTime > 0 ? clock_ / returnTime : 1.0f;
            float e = Ease(returnEase, u);
            // Blends towards this frame's follow position, so the flight lands on it even while it
            // moves.
            current_ = Vector2::Lerp(from_, followPosition, e);
            currentZoom_ = Mathf::LerpUnclamped(fromZoom_, 1.0f, e);
            if (u >= 1.0f) {
                state_ = CinematicState::Idle;
                index_ = -1;
                current_ = followPosition;
                currentZoom_ = 1.0f;
                // Already Idle here, so a listener can call Play and its new state is not
                // overwritten.
                finished.Invoke();
            }
            break;
        }
        case CinematicState::Idle:
            break;
    }
    // A listener may have started a new cinematic or stopped this one; the frame shows the result.
    position = current_;
    zoom = currentZoom_;
    return true;
}

}  // namespace rb
