/*
 * Holds the running shakes and sums them into one camera offset. Calls by name look the preset up
 * and pass it to the overload that adds an entry; Step ages every entry, adds its wander scaled by
 * amplitude and remaining strength, then drops the finished ones. One-shot shakes may overlap,
 * while at most one constant shake is held.
 */
#include "engine/camera/CameraShake.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"

namespace rb {

bool CameraShake::allowShake = true;

namespace {
// Smooth, zero-mean wander in [-1, 1]: two detuned sines, so the motion never looks periodic.
float Wander(float cycles, float seed) {
    constexpr float kTau = 2 * kPi;
    // The weights 0.6 and 0.4 add up to 1, which is what holds the range.
    return 0.6f * std::sin(kTau * cycles + seed) + 0.4f * std::sin(kTau * cycles * 2.37f + seed * 1.91f);
}

std::optional<ShakePreset> Lookup(std::string_view name) {
    auto p = CameraConfig::FindShake(name);
    if (!p) Log::Warn("camera shake: no preset named '" + std::string(name) + "'");
    return p;
}
}  // namespace

CameraShake* CameraShake::Main() {
    Camera* cam = Camera::Main();
    return cam ? cam->gameObject()->GetComponent<CameraShake>() : nullptr;
}

bool CameraShake::Shake(std::string_view preset) {
    auto p = Lookup(preset);
    if (p) Shake(*p);
    // Tells whether the name is known, not whether a shake began: with allowShake off it is still
    // true.
    return p.has_value();
}

void CameraShake::Shake(const ShakePreset& preset) {
    // Step divides by the duration, so it must be above zero.
    if (!allowShake || preset.duration <= 0) return;
    // A new seed for each shake keeps overlapping ones from moving in step.
    seedCounter_ += 1.618f;
    shakes_.push_back({preset, 0, false, false, 0, 0, seedCounter_});
}

bool CameraShake::ConstantShake(std::string_view preset) {
    auto p = Lookup(preset);
    if (p) ConstantShake(*p);
    return p.has_value();
}

void CameraShake::ConstantShake(const ShakePreset& preset) {
    if (!allowShake) return;
    // One constant shake at a time: a new one takes over from the old, fading or not.
    std::erase_if(shakes_, [](const Active& a) { return a.constant; });
    seedCounter_ += 1.618f;
    shakes_.push_back({preset, 0, true, false, 0, 0, seedCounter_});
}

void CameraShake::StopConstantShake(float fadeSeconds) {
    if (fadeSeconds <= 0) {
        std::erase_if(shakes_, [](const Active& a) { return a.constant; });
        return;
    }
    // A slower fade does not replace a faster one under way: with 0.5 s left, a request for 2 s is
    // ignored and one for 0.2 s takes over.
    for (Active& a : shakes_)
        if (a.constant && (!a.fading || fadeSeconds < a.fadeLeft)) {
            a.fading = true;
            a.fadeLeft = fadeSeconds;
            a.fadeLength = fadeSeconds;
        }
}

void CameraShake::StopShaking() {
    shakes_.clear();
    offset_ = {};
}

bool CameraShake::isShaking() const { return !shakes_.empty(); }

Vector2 CameraShake::Step(float dt) {
    if (!allowShake) shakes_.clear();
    Vector2 sum;
    for (Active& a : shakes_) {
        a.age += dt;
        float strength = 1.0f;
        if (!a.constant) {
            float left = 1.0f - a.age / a.preset.duration;
            // Squaring makes the shake die off quickly: halfway through its duration the strength
            // is 0.25.
            strength = left > 0 ? left * left : 0;
        } else if (a.fading) {
            a.fadeLeft -= dt;
            strength = a.fadeLeft > 0 ? a.fadeLeft / a.fadeLength : 0;
        }
        float cycles = a.age * a.preset.frequency;
        // The shifted seed gives y its own path; with equal seeds the camera would only move along
        // a diagonal.
        sum += Vector2{Wander(cycles, a.seed), Wander(cycles, a.seed + 4.2f)} * (a.preset.amplitude * strength);
    }
    std::erase_if(shakes_, [](const Active& a) {
        return a.constant ? (a.fading && a.fadeLeft <= 0) : a.age >= a.preset.duration;
    });
    // Once the last shake has ended the offset is exactly zero, not the final sample.
    offset_ = shakes_.empty() ? Vector2{} : sum;
    return offset_;
}

}  // namespace rb
