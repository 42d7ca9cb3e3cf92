#pragma once
// Pieces the second and third bosses share.
//
// BossShake: the constant camera shake a boss starts on a landing or a stomp and ends half a second later.
// Kept apart from the boss's routines: a stomp or the death stops those, and the shake must still
// end.
#include <algorithm>
#include <cstdint>

#include "engine/camera/CameraShake.h"
#include "engine/core/Time.h"

namespace rb {
class Rigidbody2D;
}

namespace rb::game {

class BossShake {
public:
    static constexpr float kSeconds = 0.5f;  // scaled

    void Start(const char* preset) {
        if (CameraShake* shake = CameraShake::Main()) shake->ConstantShake(preset);
        _stopAt = Time::time() + kSeconds;
    }
    // Starts a shake that only Stop ends.
    void StartHeld(const char* preset) {
        if (CameraShake* shake = CameraShake::Main()) shake->ConstantShake(preset);
        _stopAt = -1;
        _held = true;
    }
    // Call every frame.
    void Update() {
        if (_stopAt >= 0 && Time::time() >= _stopAt) Stop();
    }
    void Stop(float fadeSeconds = 0) {
        if (_stopAt < 0 && !_held) return;
        _stopAt = -1;
        _held = false;
        if (CameraShake* shake = CameraShake::Main()) shake->StopConstantShake(fadeSeconds);
    }
    bool active() const { return _stopAt >= 0 || _held; }

private:
    double _stopAt = -1;  // scaled time; <0: no timed stop pending
    bool _held = false;
};

// A point just under the body's circle touches ground in `mask`: the landing test of a jump.
bool BodyOnGround(const Rigidbody2D& body, uint32_t mask);

// A boss's hit points as a share of the whole bar, in floating point.
inline float BossHealthFraction(int current, int max) {
    return max > 0 ? std::clamp(static_cast<float>(current) / static_cast<float>(max), 0.0f, 1.0f) : 0.0f;
}

}  // namespace rb::game
