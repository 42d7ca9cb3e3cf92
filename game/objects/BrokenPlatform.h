#pragma once
// A platform that shakes for a moment once the ball lands on it, breaks apart, and after a while
// grows back. The breaking runs on timers that do not live on the platform's object, so a
// platform that is switched off while gone still comes back.
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"

namespace rb {
class OperationRegistry;
class ParticleSystem;
}

namespace rb::game {

class SimpleAudio;

class BrokenPlatform final : public Component {
public:
    static constexpr float kEffectRate = 20.0f;        // particles/s while shaking and growing back
    static constexpr float kShakeDegrees = 20.0f;
    static constexpr float kShakeVibrato = 30.0f;
    static constexpr float kShakeRandomness = 20.0f;
    static constexpr float kGrowSeconds = 1.0f;

    float breakDelay = 0.6f;    // s of shaking before it breaks
    float respawnDelay = 3.0f;  // s until it comes back
    WeakRef<ParticleSystem> breakEffect, breakDelayEffect, respawnEffect;
    bool shaking = false;
    AudioClipRef platformBreakingSound, platformExplodeSound, platformAppearSound;
    WeakRef<SimpleAudio> audio;      // plays the three clips; none: silent
    WeakRef<GameObject> sprite;      // parent of the parts that shake
    WeakRef<GameObject> platform;    // what breaks and comes back; unset: this object

    static void DeclareOperations(OperationRegistry& registry);

    void Awake() override;
    void Start() override;
    void BreakPlatform();
    bool broken() const { return _broken; }

private:
    void Break();
    void Respawn();
    void PlayClip(const AudioClipRef& clip);

    bool _broken = false;
    Tween _timer, _grow;
};

}  // namespace rb::game
