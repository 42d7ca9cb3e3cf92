/*
 * Keeps a smoothed follow point and turns it into the camera's position and zoom late in every
 * frame. StepFollow moves the point toward the targets in the fixed step or the frame; Apply then
 * limits it through Ruled, blends any glide between rules, lets cinematics change the result and
 * adds the shake last. The follow point itself stays unconfined, so entering or leaving a room
 * changes only what is derived from it.
 */
#include "engine/camera/CameraRig.h"

#include <algorithm>
#include <cmath>

#include "engine/camera/CameraCinematics.h"
#include "engine/camera/CameraConfig.h"
#include "engine/camera/CameraShake.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"

namespace rb {
namespace {
// Eases in and out: 0.25 gives 0.0625 * 2.5 = 0.156, while 0.5 stays 0.5. The clamp absorbs a last
// step that runs past the end of a glide.
float SmoothStep(float t) {
    t = Mathf::Clamp01(t);
    return t * t * (3 - 2 * t);
}
}  // namespace

CameraRig* CameraRig::Main() {
    Camera* cam = Camera::Main();
    return cam ? cam->gameObject()->GetComponent<CameraRig>() : nullptr;
}

// Apply does nothing until this has run, so the transform is not written before baseZ_ holds the
// real depth.
void CameraRig::Awake() {
    Vector3 p = transform().Position();
    followPosition_ = basePosition_ = {p.x, p.y};
    baseZ_ = p.z;
    initialised_ = true;
}

void CameraRig::Start() {
    // The builder may have placed the camera after adding the rig; start from where it stands.
    Vector3 p = transform().Position();
    followPosition_ = basePosition_ = {p.x, p.y};
    baseZ_ = p.z;
    // Without a live target the camera stays where it stands.
    if (TargetCentre()) CenterOnTargets();
}

void CameraRig::ClearTargets() { targets_.clear(); }

void CameraRig::AddTarget(GameObject* target) {
    if (!target) return;
    // A target listed twice would weigh double in the average.
    for (auto& t : targets_)
        if (t.Get() == target) return;
    targets_.emplace_back(target);
}

void CameraRig::RemoveTarget(GameObject* target) {
    // Entries whose object is gone are swept out here too; counting and averaging just skip them.
    std::erase_if(targets_, [&](const WeakRef<GameObject>& t) { return !t || t.Get() == target; });
}

int CameraRig::TargetCount() const {
    int n = 0;
    for (const auto& t : targets_)
        if (t) ++n;
    return n;
}

std::optional<Vector2> CameraRig::TargetCentre() const {
    Vector2 sum;
    int n = 0;
    for (const auto& t : targets_)
        if (GameObject* g = t.Get()) {
            sum += Vector2(g->transform().Position());
            ++n;
        }
    // Also avoids dividing by zero. Live targets at x 2 and 6 with an offset of 1 give 4 + 1 = 5.
    if (n == 0) return std::nullopt;
    return sum / static_cast<float>(n) + offset;
}

void CameraRig::CenterOnTargets() {
    if (auto c = TargetCentre()) followPosition_ = *c;
    basePosition_ = Ruled(followPosition_);
    // Ending the glide makes Apply take the ruled position directly. Its zero steps write the
    // transform now without advancing a glide or ageing a shake.
    glideTime_ = glideDuration_ = 0;
    Apply(0, 0);
}

void CameraRig::StepFollow(float dt) {
    auto centre = TargetCentre();
    if (!centre) return;
    float smooth = smoothTime < 0 ? CameraConfig::Get().followSmoothTime : smoothTime;
    // Snapping works even in a zero-length step, while smoothing needs time to pass.
    if (smooth <= 0 || dt <= 0) {
        if (smooth <= 0) followPosition_ = *centre;
        return;
    }
    // The exponential makes the result independent of the step length for a still target: two half
    // steps leave the same gap as one whole step. With dt 0.02 and smooth 0.2, k is about 0.095.
    float k = 1.0f - std::exp(-dt / smooth);
    followPosition_ += (*centre - followPosition_) * k;
}

namespace {
// A span narrower than the view keeps the camera at its middle.
float ClampAxis(float v, float lo, float size, float half) {
    // Also keeps the clamp limits in order: lo 0, size 10 and half 6.4 would give 6.4 and 3.6, so
    // the middle, 5, is returned instead.
    if (size <= 2 * half) return lo + size / 2;
    return Mathf::Clamp(v, lo + half, lo + size - half);
}
}  // namespace

Vector2 CameraRig::Confine(Vector2 p, const Rect& room) const {
    const Camera* cam = gameObject()->GetComponent<Camera>();
    float hh = cam ? cam->orthographicSize : 3.6f;
    // The half width assumes a 16:9 view: a half height of 3.6 gives 6.4.
    float hw = hh * (1280.0f / 720.0f);
    return {ClampAxis(p.x, room.x, room.width, hw), ClampAxis(p.y, room.y, room.height, hh)};
}

Vector2 CameraRig::KeepInLevel(Vector2 p, const Rect& level) const {
    const Camera* cam = gameObject()->GetComponent<Camera>();
    float hh = cam ? cam->orthographicSize : 3.6f;
    float hw = hh * (1280.0f / 720.0f);
    // With level.y 0 and a half height of 3.6, y is held at 3.6 or more and has no upper limit.
    return {ClampAxis(p.x, level.x, level.width, hw), std::max(p.y, level.y + hh)};
}

Vector2 CameraRig::Ruled(Vector2 p) const {
    // A room replaces the level's edges rather than being combined with them, so it may reach
    // outside them.
    if (room_) return Confine(p, room_->bounds);
    if (levelBounds) return KeepInLevel(p, *levelBounds);
    return p;
}

void CameraRig::EnterRoom(const CameraRoom& room) {
    // Starting from the current placement avoids a jump, even when an earlier glide is only half
    // done.
    glideFrom_ = basePosition_;
    glideTime_ = 0;
    glideDuration_ = room.transitionTime < 0 ? CameraConfig::Get().roomTransitionTime : room.transitionTime;
    room_ = room;
}

void CameraRig::ExitRoom(float transitionTime) {
    if (!room_) return;
    glideFrom_ = basePosition_;
    glideTime_ = 0;
    glideDuration_ = transitionTime < 0 ? CameraConfig::Get().roomTransitionTime : transitionTime;
    room_.reset();
}

std::optional<Rect> CameraRig::currentRoom() const {
    if (!room_) return std::nullopt;
    return room_->bounds;
}

void CameraRig::FixedUpdate() {
    if (updateMode == CameraUpdateMode::FixedUpdate) StepFollow(Time::fixedDeltaTime());
}

void CameraRig::LateUpdate() {
    if (updateMode == CameraUpdateMode::LateUpdate) StepFollow(Time::deltaTime());
    Apply(Time::unscaledDeltaTime(), Time::deltaTime());
}

void CameraRig::Apply(float unscaledDt, float scaledDt) {
    if (!initialised_) return;
    Vector2 ruled = Ruled(followPosition_);
    // Glides between rules run on real time: a boss room is entered while the level is paused.
    if (glideTime_ < glideDuration_) {
        glideTime_ += unscaledDt;
        // The end point is worked out again each frame, so the glide lands on a target that kept
        // moving.
        basePosition_ = Vector2::Lerp(glideFrom_, ruled, SmoothStep(glideTime_ / glideDuration_));
    } else {
        basePosition_ = ruled;
    }
    // Position and zoom start from the plain result, which stands when the object has no
    // cinematics component.
    Vector2 position = basePosition_;
    float zoom = 1.0f;
    if (auto* cine = gameObject()->GetComponent<CameraCinematics>())
        cine->Evaluate(unscaledDt, basePosition_, position, zoom);
    Vector2 shake;
    // Shakes follow game time: they hold still in a pause and end with the slow-down.
    if (auto* sh = gameObject()->GetComponent<CameraShake>(); sh && sh->isActiveAndEnabled()) shake = sh->Step(scaledDt);
    if (auto* cam = gameObject()->GetComponent<Camera>()) cam->zoom = zoom;
    // The shake goes into the transform alone; basePosition_ stays free of it, so offsets cannot
    // pile up from frame to frame.
    transform().SetPosition({position.x + shake.x, position.y + shake.y, baseZ_});
}

}  // namespace rb
