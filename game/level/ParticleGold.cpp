/*
 * Runs a coin burst as a countdown in waitTime. Play restarts the effect and resets the countdown;
 * Update lowers it each frame and, from zero on, stops emission, zeroes gravity and pulls the live
 * particles toward the target. Below minus kClinkDelay it starts the clink routine once. With the
 * default values homing starts 0.35 s after Play and the clinks' routine about 0.45 s after it.
 */
#include "game/level/ParticleGold.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/OperationRegistry.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "game/services/SoundManager.h"

namespace rb::game {

namespace {
void PlayClip(const std::shared_ptr<AudioClip>& clip) {
    if (!clip) return;
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySfx(clip);
}

// Lands exactly on the goal once it is within one step, so coins don't overshoot and jitter. At 13
// units/s and a 0.02 s frame the step is 0.26: a coin 1 unit away covers 26% of the gap.
Vector3 MoveTowards(Vector3 from, Vector3 to, float maxStep) {
    const Vector3 d = to - from;
    const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    if (length <= maxStep || length <= 0.0f) return to;
    return from + d * (maxStep / length);
}
}  // namespace

std::vector<Particle>& ParticleGold::Buffer() {
    static std::vector<Particle> buffer(kBufferSize);
    return buffer;
}

void ParticleGold::DeclareOperations(OperationRegistry& registry) {
    registry.Add<ParticleGold, float>("Play", &ParticleGold::PlayIn);
}

void ParticleGold::PlayIn(float delaySeconds) {
    // The float argument picks the delayed overload; an int32_t here would set the particle cap
    // instead.
    if (delaySeconds > 0) Play(delaySeconds);
    else Play();
}

void ParticleGold::Awake() {
    if (!system) system = GetComponent<ParticleSystem>();
    if (!system) Log::Warn("ParticleGold on '" + gameObject()->name + "' has no particle effect");
}

void ParticleGold::Play() {
    ParticleSystem* effect = system.Get();
    if (!effect) return;
    effect->StopEmitting();
    playingSound = false;
    waitTime = kBurstTime;
    // One speed is drawn per burst, and sorting the two fields first lets them be set in either
    // order.
    effect->settings.startSpeed = FloatRange{Random::Range(std::min(minSpeed, maxSpeed), std::max(minSpeed, maxSpeed))};
    effect->Play();
    _burst = true;
    PlayClip(soundCoinExplosion);
}

void ParticleGold::Play(int32_t value) {
    if (ParticleSystem* effect = system.Get()) effect->settings.maxParticles = std::max(0, value);
    Play();
}

void ParticleGold::Play(float delaySeconds) { StartRoutine(PlayAfter(delaySeconds)); }

Routine ParticleGold::PlayAfter(float delaySeconds) {
    co_await WaitForSeconds(delaySeconds);
    Play();
}

void ParticleGold::Update() {
    waitTime -= Time::deltaTime();
    ParticleSystem* effect = system.Get();
    if (waitTime > 0.0f || !_burst || !effect) return;

    // Read again each frame, so coins follow a moving counter; without one the last target stays
    // in use.
    if (GameObject* counter = transformTarget.Get()) {
        const Vector3 p = counter->transform().Position();
        target = {p.x, p.y};
    }
    effect->StopEmitting();
    effect->settings.gravityModifier = 0.0f;
    effect->settings.startSpeed = FloatRange{0.0f};

    std::vector<Particle>& buffer = Buffer();
    const int steered = effect->GetParticles(buffer);
    const float step = kHomingSpeed * Time::deltaTime();
    for (int i = 0; i < steered; ++i) {
        Particle& coin = buffer[static_cast<size_t>(i)];
        // Keeps each coin's own z, so homing moves it only in the plane.
        coin.position = MoveTowards(coin.position, {target.x, target.y, coin.position.z}, step);
    }
    // Writing back only the buffer would drop every particle past it; those keep flying as
    // they were.
    const std::vector<Particle>& live = effect->particles();
    if (static_cast<int>(live.size()) > steered) {
        std::vector<Particle> all(buffer.begin(), buffer.begin() + steered);
        all.insert(all.end(), live.begin() + steered, live.end());
        effect->SetParticles(all, static_cast<int>(all.size()));
    } else {
        effect->SetParticles(buffer, steered);
    }

    // The flag holds this to one routine per burst; Play clears it for the next.
    if (waitTime <= -kClinkDelay && !playingSound) {
        playingSound = true;
        StartRoutine(Clinks());
    }
}

Routine ParticleGold::Clinks() {
    for (int i = 0; i < kClinks; ++i) {
        co_await WaitForSeconds(Random::Range(0.0f, kClinkGapMax));
        ++_clinks;
        PlayClip(soundCoin);
    }
}

}  // namespace rb::game
