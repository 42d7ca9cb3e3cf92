#pragma once
// Drives a Camera: follows its targets with smoothing, stays inside the room a room set put it in,
// yields to a running cinematic, and adds the shake on top. Put it on the camera's object.
// Follow and rooms move in the fixed step or every frame (the update mode); cinematics,
// transitions between rooms and the shake always move every frame.
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace rb {

class Camera;
class CameraCinematics;
class CameraShake;
class GameObject;

enum class CameraUpdateMode { FixedUpdate, LateUpdate };

// A room confines the camera to a rectangle (world units). A room smaller than the view keeps
// the camera at its centre on that axis.
struct CameraRoom {
    Rect bounds;
    float transitionTime = -1;  // s of real time to glide in; negative: the configured default
};

class CameraRig final : public Component {
public:
    CameraUpdateMode updateMode = CameraUpdateMode::FixedUpdate;
    float smoothTime = -1;       // s to close most of the gap to the targets; 0 snaps; <0 config
    Vector2 offset;              // units added to the targets' centre
    // The level's edges (world units): following never shows past the left, right or bottom
    // edge, while above the top is open sky. A room takes over while one is entered. Unset: none.
    std::optional<Rect> levelBounds;

    // The rig of the main camera, if it has one.
    static CameraRig* Main();

    void ClearTargets();
    void AddTarget(GameObject* target);
    void RemoveTarget(GameObject* target);
    int TargetCount() const;
    // Jumps to the targets now, with no smoothing (after a revive or a scene start).
    void CenterOnTargets();

    // Confine to `room` (world units), gliding in over its transition time.
    void EnterRoom(const CameraRoom& room);
    // Back to plain following, gliding over `transitionTime` s (negative: the configured default).
    void ExitRoom(float transitionTime = -1);
    std::optional<Rect> currentRoom() const;

    // Where following (and the room) puts the camera, before cinematics and shake.
    Vector2 FollowPosition() const { return followPosition_; }

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void LateUpdate() override;

private:
    std::optional<Vector2> TargetCentre() const;
    void StepFollow(float dt);
    Vector2 Confine(Vector2 p, const Rect& room) const;
    Vector2 KeepInLevel(Vector2 p, const Rect& level) const;
    // The follow point after the room or the level's edges.
    Vector2 Ruled(Vector2 p) const;
    void Apply(float unscaledDt, float scaledDt);

    std::vector<WeakRef<GameObject>> targets_;
    Vector2 followPosition_;   // smoothed follow point (unconfined)
    Vector2 basePosition_;     // follow point after the room, glided
    float baseZ_ = -10;
    std::optional<CameraRoom> room_;
    // Glide between the previous placement and the new rule (room entered or left).
    Vector2 glideFrom_;
    float glideTime_ = 0, glideDuration_ = 0;
    bool initialised_ = false;
};

}  // namespace rb
