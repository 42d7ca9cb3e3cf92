/*
 * Emits, ages and draws particles held in one vector. Update passes the frame time to Simulate,
 * which moves the live particles, removes the dead, emits by rate and bursts, and finally raises
 * `stopped` when emission is over and the vector is empty. Spawn makes each new particle from the
 * settings and the system's own random state, and Draw turns the survivors into quads without
 * changing them. Two flags carry the state: emitting_ ends first, playing_ once the last particle
 * is gone.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/DrawList.h"
#include "engine/render/Texture.h"

namespace rb {
namespace {
constexpr float kGravity = 9.81f;  // units/s^2, as the physics world's default
uint64_t seedCounter = 0x2545F4914F6CDD1Dull;
}  // namespace

float ParticleSystem::NextRandom() {
    // xorshift64*: cheap, and the same sequence every run for the same creation order.
    rng_ ^= rng_ >> 12;
    rng_ ^= rng_ << 25;
    rng_ ^= rng_ >> 27;
    // The top 24 bits divided by 2^24 give a value from 0 up to but not including 1, which a float
    // holds exactly.
    return static_cast<float>((rng_ * 0x2545F4914F6CDD1Dull) >> 40) / static_cast<float>(1u << 24);
}

void ParticleSystem::Awake() {
    // The counter is shared by all systems, so seeds follow the order in which they wake.
    seedCounter = seedCounter * 6364136223846793005ull + 1442695040888963407ull;
    // The low bit keeps the state from being zero, where xorshift would stay for good.
    rng_ = seedCounter | 1;
    if (settings.playOnAwake) Play();
}

void ParticleSystem::Play() {
    // A second Play during emission changes nothing; after Stop it restarts the clock and leaves
    // live particles in place.
    if (playing_ && emitting_) return;
    playing_ = true;
    emitting_ = true;
    time_ = 0;
    emitCarry_ = 0;
    burstCyclesDone_.assign(settings.bursts.size(), 0);
}

// playing_ stays set here, even with clear; the next Simulate that finds no particles resets it
// and raises `stopped`.
void ParticleSystem::Stop(bool clear) {
    emitting_ = false;
    if (clear) particles_.clear();
}

// Works without Play as well: Simulate still moves these particles. Those beyond the maximum are
// dropped, not queued.
void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count && particleCount() < settings.maxParticles; ++i) Spawn();
}

int ParticleSystem::GetParticles(std::vector<Particle>& out) const {
    int n = std::min(static_cast<int>(out.size()), particleCount());
    std::copy_n(particles_.begin(), n, out.begin());
    return n;
}

void ParticleSystem::SetParticles(const std::vector<Particle>& in, int count) {
    // The inner max keeps the upper bound from going below zero, which std::clamp does not allow.
    count = std::clamp(count, 0, std::min(static_cast<int>(in.size()), std::max(0, settings.maxParticles)));
    particles_.assign(in.begin(), in.begin() + count);
}

// The random draws happen in a fixed order, so adding or moving one changes the values that
// follow.
void ParticleSystem::Spawn() {
    Particle p;
    // Local particles are stored relative to the object, and Draw adds its position, so they move
    // along with it. World particles keep the place where they were born.
    const Vector3 origin = settings.simulationSpace == ParticleSpace::World ? transform().Position() : Vector3{};
    float angle = (NextRandom() * 2 - 1) * settings.shapeAngle * kDeg2Rad;
    Vector2 up = settings.simulationSpace == ParticleSpace::World ? transform().Up() : Vector2{0, 1};
    Vector2 dir{up.x * std::cos(angle) - up.y * std::sin(angle), up.x * std::sin(angle) + up.y * std::cos(angle)};
    auto range = [&](const FloatRange& r) { return r.min + (r.max - r.min) * NextRandom(); };
    // The square root spreads particles evenly over the disc: a draw of 0.25 gives half the
    // radius, which encloses a quarter of the area.
    float r = settings.shapeRadius * std::sqrt(NextRandom());
    float a = NextRandom() * 2 * kPi;
    p.position = origin + Vector3{std::cos(a) * r, std::sin(a) * r, 0};
    p.velocity = Vector3{dir.x, dir.y, 0} * range(settings.startSpeed);
    // The floor keeps ColorAt and Draw from dividing by zero.
    p.startLifetime = std::max(0.001f, range(settings.startLifetime));
    p.remainingLifetime = p.startLifetime;
    if (settings.startSizeXY) {
        p.startSize = settings.startSizeXY->x;
        p.startSizeY = settings.startSizeXY->y;
    } else {
        p.startSize = p.startSizeY = range(settings.startSize);
    }
    p.rotation = range(settings.startRotation);
    p.startColor = settings.startColor;
    particles_.push_back(p);
}

void ParticleSystem::Update() { Simulate(settings.useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime()); }

void ParticleSystem::Simulate(float dt) {
    if (dt < 0) dt = 0;
    // Age and move the live ones first, so a particle born this step starts at its origin.
    const float fall = kGravity * settings.gravityModifier * dt;
    for (Particle& p : particles_) {
        p.remainingLifetime -= dt;
        p.velocity.y -= fall;
        p.position += p.velocity * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.remainingLifetime <= 0; });

    if (emitting_) {
        // Bursts may be added after Play (settings are often filled in after the component).
        burstCyclesDone_.resize(settings.bursts.size(), 0);
        time_ += dt;
        emitCarry_ += settings.emissionRate * dt;
        // The fraction is carried over: at 10 per second and a step of 0.25 s, 2.5 are due, so 2
        // are born now and 3 in the next step.
        int due = static_cast<int>(emitCarry_);
        emitCarry_ -= static_cast<float>(due);
        Emit(due);
        for (size_t i = 0; i < settings.bursts.size(); ++i) {
            const ParticleBurst& b = settings.bursts[i];
            // A loop, so a long step catches up: with time 0, interval 0.01 and a clock at 0.016,
            // two cycles fire and the third waits for 0.02.
            while (burstCyclesDone_[i] < b.cycles && time_ >= b.time + b.interval * burstCyclesDone_[i]) {
                Emit(b.count);
                ++burstCyclesDone_[i];
            }
        }
        if (time_ >= settings.duration) {
            if (settings.loop && settings.duration > 0) {
                // Keeps the overshoot, so 5.02 in a 5 s cycle continues at 0.02. Bursts were
                // handled above, so those late in the cycle are not lost.
                time_ = std::fmod(time_, settings.duration);
                std::fill(burstCyclesDone_.begin(), burstCyclesDone_.end(), 0);
            } else {
                emitting_ = false;
            }
        }
    }
    if (playing_ && !emitting_ && particles_.empty()) {
        // Cleared before the event, so a handler may call Play again without being overruled.
        playing_ = false;
        stopped.Invoke();
    }
}

Color ParticleSystem::ColorAt(const Particle& p) const {
    const auto& keys = settings.colorOverLifetime;
    Color c = p.startColor;
    if (keys.empty()) return c;
    // Runs from 0 at birth to 1 at death. The search below needs keys in ascending time.
    float t = 1.0f - p.remainingLifetime / p.startLifetime;
    Color k = keys.front().color;
    if (t >= keys.back().time) {
        k = keys.back().color;
    } else {
        for (size_t i = 1; i < keys.size(); ++i)
            if (t < keys[i].time) {
                float span = keys[i].time - keys[i - 1].time;
                float u = span > 0 ? (t - keys[i - 1].time) / span : 1.0f;
                // With keys at 0 and 0.5, t = 0.25 gives an even mix; before the first key the
                // clamp holds its colour.
                k = Color::Lerp(keys[i - 1].color, keys[i].color, Mathf::Clamp01(u));
                break;
            }
    }
    return {c.r * k.r, c.g * k.g, c.b * k.b, c.a * k.a};
}

std::optional<Rect> ParticleSystem::WorldBounds() const {
    if (particles_.empty()) return std::nullopt;
    const Vector2 base = settings.simulationSpace == ParticleSpace::Local ? Vector2(transform().Position()) : Vector2{};
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    float pad = 0;
    for (const Particle& p : particles_) {
        minX = std::min(minX, p.position.x);
        maxX = std::max(maxX, p.position.x);
        minY = std::min(minY, p.position.y);
        maxY = std::max(maxY, p.position.y);
        // Size changes linearly from 1 to the end factor, so the larger of the two bounds it at
        // any age.
        pad = std::max(pad, std::max(p.startSize, p.startSizeY) * std::max(1.0f, settings.sizeOverLifetimeEnd));
    }
    pad *= 0.75f;  // half the size, times the diagonal of a turned square
    return Rect{base.x + minX - pad, base.y + minY - pad, maxX - minX + 2 * pad, maxY - minY + 2 * pad};
}

void ParticleSystem::Draw(DrawList& list) const {
    if (particles_.empty()) return;
    const Texture& tex = sprite && sprite->texture ? *sprite->texture : *Texture::SoftDot();
    const Rect uv = sprite ? sprite->UvRect() : Rect{0, 0, 1, 1};
    const Vector2 base = settings.simulationSpace == ParticleSpace::Local ? Vector2(transform().Position()) : Vector2{};
    for (const Particle& p : particles_) {
        float life = 1.0f - p.remainingLifetime / p.startLifetime;
        // Halved because it scales half-extents: size 0.2 growing to factor 2 has hx = 0.15 at
        // mid-life.
        const float grow = Mathf::LerpUnclamped(1.0f, settings.sizeOverLifetimeEnd, life) / 2;
        const float hx = p.startSize * grow, hy = p.startSizeY * grow;
        if (hx <= 0 || hy <= 0) continue;
        Vector2 c = base + Vector2(p.position);
        // Half-extent vectors along the particle's own x and y after its rotation.
        const float cs = std::cos(p.rotation * kDeg2Rad), sn = std::sin(p.rotation * kDeg2Rad);
        const Vector2 ax{cs * hx, sn * hx}, ay{-sn * hy, cs * hy};
        Quad q;
        q.corners[0] = c - ax - ay;
        q.corners[1] = c + ax - ay;
        q.corners[2] = c + ax + ay;
        q.corners[3] = c - ax + ay;
        q.uv = uv;
        q.color = Tint(ColorAt(p));
        list.AddQuad(tex, q);
    }
}

}  // namespace rb
