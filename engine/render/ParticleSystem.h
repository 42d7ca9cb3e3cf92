#pragma once
// Particles: emission over time and in bursts, lifetime, start speed and size ranges, gravity,
// colour over life and a maximum count. Game code may read the live particles, change them and
// write them back (the coin burst that flies to a counter does).
#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Event.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace rb {

struct FloatRange {
    float min = 0, max = 0;
    constexpr FloatRange() = default;
    constexpr FloatRange(float v) : min(v), max(v) {}  // NOLINT: a constant reads as a range of one
    constexpr FloatRange(float lo, float hi) : min(lo), max(hi) {}
};

struct ParticleBurst {
    float time = 0;   // s after Play
    int count = 10;
    int cycles = 1;   // how many times it repeats
    float interval = 0.01f;  // s between cycles
};

struct ColorKey {
    float time;   // 0..1 of the particle's life
    Color color;
};

enum class ParticleSpace { Local, World };

struct ParticleSettings {
    float duration = 5.0f;          // s of one emission cycle
    bool loop = true;
    bool playOnAwake = true;
    FloatRange startLifetime{1.0f}; // s
    FloatRange startSpeed{5.0f};    // units/s
    FloatRange startSize{0.2f};     // units
    std::optional<Vector2> startSizeXY;  // units per axis (a wind column); replaces startSize when set
    FloatRange startRotation{0.0f}; // degrees
    Color startColor = Color::white();
    float gravityModifier = 0.0f;   // times the world's gravity (9.81 units/s^2, downward)
    float emissionRate = 10.0f;     // particles/s
    std::vector<ParticleBurst> bursts;
    int maxParticles = 1000;
    float shapeAngle = 25.0f;       // degrees: spread of the emission cone around the object's up
    float shapeRadius = 0.0f;       // units: particles start within this distance of the origin
    std::vector<ColorKey> colorOverLifetime;  // empty: the start colour all life
    float sizeOverLifetimeEnd = 1.0f;         // size factor at the end of life (1 at birth)
    ParticleSpace simulationSpace = ParticleSpace::World;
    bool useUnscaledTime = false;
};

struct Particle {
    Vector3 position;
    Vector3 velocity;        // units/s
    float startLifetime = 1; // s
    float remainingLifetime = 1;  // s
    float startSize = 0.2f;  // units (width)
    float startSizeY = 0.2f; // units (height)
    float rotation = 0;      // degrees
    Color startColor = Color::white();
};

class ParticleSystem final : public Renderer {
public:
    ParticleSettings settings;
    SpriteRef sprite;  // none: a soft round dot
    // Raised once when the system has stopped and its last particle died.
    EventList<> stopped;

    void Play();
    // Stops emitting; with clear the live particles vanish too.
    void Stop(bool clear = false);
    void StopEmitting() { emitting_ = false; }
    void Clear() { particles_.clear(); }
    void Emit(int count);
    // Makes room for the maximum count now, so emitting later never allocates.
    void Reserve() { particles_.reserve(static_cast<size_t>(std::max(0, settings.maxParticles))); }
    size_t particleCapacity() const { return particles_.capacity(); }

    // Emitting, or emission has ended and particles are still alive.
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return playing_ && emitting_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }

    // Copies up to out.size() live particles into out; returns how many were copied.
    int GetParticles(std::vector<Particle>& out) const;
    // The live particles become the first `count` of `in` (capped by the maximum count).
    void SetParticles(const std::vector<Particle>& in, int count);
    const std::vector<Particle>& particles() const { return particles_; }

    // Advances by dt seconds; the engine calls it every frame with the system's time.
    void Simulate(float dt);

    void Awake() override;
    void Update() override;
    std::optional<Rect> WorldBounds() const override;
    void Draw(DrawList& list) const override;

private:
    void Spawn();
    Color ColorAt(const Particle& p) const;
    std::vector<Particle> particles_;
    bool playing_ = false;
    bool emitting_ = false;
    float time_ = 0;        // s since Play, within the cycle
    float emitCarry_ = 0;   // fraction of a particle owed by the rate
    std::vector<int> burstCyclesDone_;
    uint64_t rng_ = 0x9e3779b97f4a7c15ull;
    float NextRandom();
};

}  // namespace rb
