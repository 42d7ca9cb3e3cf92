/*
 * A single subscription to the particle system's stopped event, made in Awake, ends the effect,
 * while OnEnable restarts it.
 */
#include "game/ball/BurstEffect.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"

namespace rb::game {

void BurstEffect::Awake() {
    auto* particles = GetComponent<ParticleSystem>();
    if (!particles || listening_) return;
    listening_ = true;
    // The handler holds a weak reference, so a stop arriving after this component is gone does
    // nothing.
    WeakRef<BurstEffect> self(this);
    particles->stopped.Add([self] {
        BurstEffect* b = self.Get();
        if (!b) return;
        if (b->whenDone_ == WhenDone::Destroy) Destroy(b->gameObject());
        else b->gameObject()->SetActive(false);
    });
}

void BurstEffect::OnEnable() {
    if (auto* particles = GetComponent<ParticleSystem>()) {
        particles->Stop(true);
        particles->Play();
    }
}

}  // namespace rb::game
