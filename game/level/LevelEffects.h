#pragma once
// What the player sees when something happens to the ball or by it: pick-ups, hits, the death
// and the revive, a checkpoint, the gate, a stomp and a boss hit. The level makes them once: one
// particle system per layer of each effect, each emitting where its event happens, so a hundred
// coins in a second cost particles, never objects. Effects draw only: nothing here touches physics.
#include <array>
#include <cstddef>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/InstanceSlot.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace rb {
class ParticleSystem;
}

namespace rb::game {

class CoinValueText;

enum class LevelEffect { Coin, Star, Heal, Life, Hit, Death, Revive, CheckPoint, Gate, Stomp, BossHit };
inline constexpr size_t kLevelEffectCount = 11;

class LevelEffects final : public Component, public SingleInstance<LevelEffects> {
public:
    static constexpr int kMaxLayers = 3;  // particle systems per effect
    // "+n" labels alive at once; a coin past them takes over the oldest.
    static constexpr int kValueLabels = 24;

    // Plays `effect` at `at` in the running level; a scene without the pool shows nothing.
    static void Spawn(LevelEffect effect, Vector3 at);
    static const char* Name(LevelEffect effect);

    void Awake() override;
    void OnDestroy() override;
    void Play(LevelEffect effect, Vector3 at);
    // The rising "+n" over a collected coin, from the pool's labels.
    void ShowValue(const std::string& label, Vector3 at);

    // How many times each effect has started since the level began.
    int started(LevelEffect effect) const { return _started[static_cast<size_t>(effect)]; }
    // The pool's size: its particle systems and the particles they have room for. Neither
    // changes once the level is built.
    int systemCount() const;
    size_t particleRoom() const;
    // The particles alive now, over every effect.
    int liveParticles() const;

private:
    void Build();
    std::array<std::array<WeakRef<ParticleSystem>, kMaxLayers>, kLevelEffectCount> _layers;
    std::array<AudioClipRef, kLevelEffectCount> _sounds;
    std::array<int, kLevelEffectCount> _started{};
    std::array<WeakRef<CoinValueText>, kValueLabels> _labels;
    size_t _nextLabel = 0;
};

}  // namespace rb::game
