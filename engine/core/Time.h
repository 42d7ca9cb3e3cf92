#pragma once
// Frame time of the current engine. The time scale is the game's pause: scaled values stop at 0,
// unscaled ones run on. Inside FixedUpdate, deltaTime reads as the fixed step.
#include <cstdint>

namespace rb {

struct TimeState {
    float timeScale = 1.0f;
    float deltaTime = 0.0f;           // s, scaled, clamped
    float unscaledDeltaTime = 0.0f;   // s, clamped
    float fixedDeltaTime = 0.02f;     // s, the physics step
    float maximumDeltaTime = 1.0f / 3.0f;  // s, the longest frame the game will simulate
    double time = 0.0;                // s, scaled, since start
    double unscaledTime = 0.0;        // s
    double fixedTime = 0.0;           // s, scaled time of the last fixed step
    double fixedAccumulator = 0.0;    // s of scaled time not yet simulated
    uint64_t frameCount = 0;
    uint64_t fixedStepCount = 0;
    bool inFixedStep = false;
};

class Time {
public:
    static float deltaTime();
    static float unscaledDeltaTime();
    static float fixedDeltaTime();
    static float timeScale();
    static void SetTimeScale(float scale);
    static double time();
    static double unscaledTime();
    static double realtimeSinceStartup() { return unscaledTime(); }
    static uint64_t frameCount();
    // Physics steps run so far; contacts delivered after one step all read the same count.
    static uint64_t fixedStepCount();
};

}  // namespace rb
