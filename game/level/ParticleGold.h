#pragma once
// The menu's coin burst: coins spray out of the effect, then, after waitTime, fly to a HUD
// counter while a few clinks play. One particle buffer serves every burst, so at most
// kBufferSize particles of a burst are steered; any beyond are left as they fly.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace rb {
class AudioClip;
class OperationRegistry;
class ParticleSystem;
struct Particle;
}  // namespace rb

namespace rb::game {

class ParticleGold final : public Component {
public:
    static constexpr int kBufferSize = 1000;
    static constexpr float kBurstTime = 0.35f;   // s of free flight before homing
    static constexpr float kHomingSpeed = 13.0f; // units/s toward the counter
    static constexpr float kClinkDelay = 0.1f;   // s after homing begins
    static constexpr int kClinks = 4;
    static constexpr float kClinkGapMax = 0.3f;  // s, random gap before each clink

    std::shared_ptr<AudioClip> soundCoinExplosion;
    std::shared_ptr<AudioClip> soundCoin;
    WeakRef<GameObject> transformTarget;
    float minSpeed = 4.0f;   // units/s
    float maxSpeed = 8.0f;   // units/s
    WeakRef<ParticleSystem> system;  // unset: the effect on this object
    float waitTime = kBurstTime;     // s left of the free flight
    int32_t count = 0;
    Vector2 target;
    bool playingSound = false;  // the clinks of the current burst have begun

    static void DeclareOperations(OperationRegistry& registry);

    void Awake() override;
    void Update() override;

    void Play();
    void Play(int32_t value);
    void Play(float delaySeconds);
    // What level data calls: Play at once, or after the given seconds when above 0.
    void PlayIn(float delaySeconds);

    // Clinks played since the scene started, for checks of the sound cue.
    int clinksPlayed() const { return _clinks; }

private:
    Routine PlayAfter(float delaySeconds);
    Routine Clinks();
    static std::vector<Particle>& Buffer();

    bool _burst = false;  // Play has run; nothing homes or clinks before the first burst
    int _clinks = 0;
};

}  // namespace rb::game
