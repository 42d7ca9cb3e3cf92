#pragma once
// A camera shake that only fires near the ball: a quake far off screen must not rattle the view.
// Nearness is checked when the scene starts and every 0.5 s after; becoming visible or
// invisible to the camera also decides it, until the next check.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace rb {
class CameraShake;
class OperationRegistry;
}  // namespace rb

namespace rb::game {

class ShakeScreenHelper final : public Component {
public:
    static constexpr float kCheckInterval = 0.5f;   // s between nearness checks
    static constexpr float kShakeLength = 0.5f;     // s of shaking per call (scaled time)
    static constexpr float kPixelsPerRangeUnit = 200.0f;  // range = screen width px / this, units

    std::string shakePreset = "EarthquakeHard";
    std::string constantShakePreset = "EarthquakeSoft";

    static void DeclareOperations(OperationRegistry& registry);
    // The width of the screen in pixels: the window's when one renders, else the 1280 px canvas.
    static int ScreenWidthPx();

    void Start() override;
    // Switched back on, the checks take up again; switched off, a shake of ours is stopped
    // rather than left running (a constant one would never end).
    void OnEnable() override;
    void OnDisable() override;
    void OnBecameVisible() override { _canShake = true; }
    void OnBecameInvisible() override { _canShake = false; }

    void Shake();
    void ConstantShake();
    // Runs the nearness check now; without a level ball the last answer stands.
    void CheckDistance();
    bool canShake() const { return _canShake; }

private:
    Routine CheckLoop();
    Routine ShakeFor(bool constant);
    void StopOurShakes();

    bool _canShake = true;
    bool _started = false;
    RoutineHandle _check;
    RoutineHandle _oneShot, _constant;
    bool _oneShotOn = false, _constantOn = false;  // our shake is on the camera
    WeakRef<CameraShake> _camera;                  // the camera we shook
};

}  // namespace rb::game
