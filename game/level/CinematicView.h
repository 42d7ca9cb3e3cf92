#pragma once
// Flies the camera to a point of interest (a gate or platform a switch moved), holds it there
// until the caller has reacted, and brings it back to the ball. Runs on real time, so it plays
// through a paused level.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/InstanceSlot.h"
#include "engine/core/Object.h"

namespace rb {
class CameraCinematics;
}

namespace rb::game {

class CinematicView final : public Component, public SingleInstance<CinematicView> {
public:
    WeakRef<CameraCinematics> cinematics;  // unset: the one on the main camera
    float moveTime = 1.0f;      // s to fly to the target
    float waitTime = 1.0f;      // s held at the target after JumpNext begins
    float moveBackTime = 1.0f;  // s to fly back to the ball

    void Awake() override;
    void OnDestroy() override;

    // Replaces whatever cut-scene was set up. Each callback is optional. Without a cinematic
    // player the callbacks still run in order, so a caller waiting on them is not left hanging.
    void StartCinematic(GameObject* target, std::function<void()> start = {},
                        std::function<void()> reached = {}, std::function<void()> complete = {});
    // A cut-scene during which the game stands still: time scale 0 from its start until the
    // camera is back, the camera following every frame meanwhile. A pause the player opened in
    // the meantime is left in force when it ends; if the view goes away first (the scene is
    // left), time runs again. reached and complete are optional.
    void StartFrozenCinematic(GameObject* target, std::function<void()> reached, std::function<void()> complete = {});
    bool freezing() const { return _freezing; }
    // Started by the caller once it has reacted to the target being reached. The routine keeps
    // no hold on this view, so it is safe for the caller to outlive it.
    Routine JumpNext();

private:
    static Routine GoOnAfter(WeakRef<CameraCinematics> player, float seconds);
    CameraCinematics* Player();
    void Freeze();
    void Thaw();

    bool _freezing = false;
    int _rigModeBefore = -1;  // the rig's CameraUpdateMode before the cut-scene; -1: no rig
};

}  // namespace rb::game
