/*
 * Runs a platform through shaking, breaking and growing back, each stage started by the timer of
 * the one before. BreakPlatform starts the cycle and sets shaking, which turns further landings
 * away until Respawn clears it. The callbacks hold weak references, so a timer that outlives the
 * component does nothing to it.
 */
#include "game/objects/BrokenPlatform.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/OperationRegistry.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tweens.h"
#include "game/services/SimpleAudio.h"

namespace rb::game {

namespace {
// Rate 0 silences an effect without stopping it; a positive rate also starts one that is not
// emitting.
void Emit(ParticleSystem* fx, float rate) {
    if (!fx) return;
    fx->settings.emissionRate = rate;
    if (rate > 0 && !fx->isEmitting()) fx->Play();
}
}  // namespace

void BrokenPlatform::DeclareOperations(OperationRegistry& registry) {
    registry.Add<BrokenPlatform>("BreakPlatform", &BrokenPlatform::BreakPlatform);
}

void BrokenPlatform::Awake() {
    if (!platform) platform = gameObject();
}

void BrokenPlatform::Start() {
    Emit(breakDelayEffect.Get(), 0);
    Emit(respawnEffect.Get(), 0);
}

// With the default times a landing at 0 s breaks the platform at 0.6 s, growth starts at 3.6 s and
// the platform is solid again at 4.6 s.
void BrokenPlatform::BreakPlatform() {
    if (shaking) return;
    shaking = true;
    Emit(breakDelayEffect.Get(), kEffectRate);
    PlayClip(platformBreakingSound);
    if (GameObject* parts = sprite.Get()) {
        for (const auto& child : parts->children())
            Tweens::ShakeRotation(child->transform(), breakDelay, {0, 0, kShakeDegrees}, kShakeVibrato, kShakeRandomness,
                                  false);
    }
    // One timer for the break whatever the number of parts: each part's shake ending on its own
    // would break (and later bring back) the platform once per part.
    WeakRef<BrokenPlatform> self(this);
    _timer = Tweens::Wait(breakDelay).SetTarget(*gameObject()).OnComplete([self] {
        if (BrokenPlatform* p = self.Get()) p->Break();
    });
}

void BrokenPlatform::Break() {
    if (_broken) return;
    _broken = true;
    if (ParticleSystem* fx = breakDelayEffect.Get()) {
        fx->settings.emissionRate = 0;
        fx->StopEmitting();
    }
    if (ParticleSystem* fx = breakEffect.Get()) fx->Play();
    PlayClip(platformExplodeSound);
    if (GameObject* parts = sprite.Get()) {
        // The shakes last as long as the timer that leads here, so they are killed lest a last
        // update still turn a part.
        for (const auto& child : parts->children()) Tweens::Kill(child->transform());
        if (GameObject* first = parts->GetChild(0)) first->transform().SetLocalEulerAngles({0, 0, 0});
    }
    if (GameObject* p = platform.Get()) p->SetActive(false);
    WeakRef<BrokenPlatform> self(this);
    _timer = Tweens::Wait(respawnDelay).SetTarget(*gameObject()).OnComplete([self] {
        if (BrokenPlatform* p = self.Get()) p->Respawn();
    });
}

void BrokenPlatform::Respawn() {
    Emit(respawnEffect.Get(), kEffectRate);
    PlayClip(platformAppearSound);
    GameObject* p = platform.Get();
    // Both flags are cleared before the check for a missing platform, so the cycle can be started
    // again either way.
    _broken = false;
    shaking = false;
    if (!p) return;
    // A platform still growing holds nothing up, and a collider at scale 0 has no shape: its
    // colliders wait until it is whole.
    std::vector<WeakRef<Collider2D>> colliders;
    for (Collider2D* c : p->GetComponentsInChildren<Collider2D>(true)) {
        // Only colliders found enabled are noted and later restored; one that was off on purpose
        // stays off.
        if (!c->enabled()) continue;
        c->SetEnabled(false);
        colliders.emplace_back(c);
    }
    // Shrunk before it is switched on, so it does not show at full size first.
    p->transform().SetLocalScale({0, 0, 1});
    p->SetActive(true);
    WeakRef<BrokenPlatform> self(this);
    WeakRef<GameObject> grown(p);
    // The platform and its colliders are held by their own weak references and restored before
    // self is checked, so the platform becomes solid even if this component has gone.
    _grow = Tweens::Scale(p->transform(), {1, 1, 1}, kGrowSeconds).OnComplete([self, grown, colliders] {
        if (GameObject* g = grown.Get()) g->transform().SetLocalScale({1, 1, 1});
        for (const auto& c : colliders)
            if (Collider2D* collider = c.Get()) collider->SetEnabled(true);
        BrokenPlatform* me = self.Get();
        if (!me) return;
        if (ParticleSystem* fx = me->respawnEffect.Get()) {
            fx->settings.emissionRate = 0;
            fx->StopEmitting();
        }
    });
}

void BrokenPlatform::PlayClip(const AudioClipRef& clip) {
    SimpleAudio* player = audio.Get();
    if (player && clip) player->Play(clip, false);
}

}  // namespace rb::game
