#include "game/level/ParticleCallback.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/ParticleSystem.h"

namespace rb::game {

void ParticleCallback::Awake() {
    auto* system = gameObject()->GetComponent<ParticleSystem>();
    if (!system) {
        Log::Warn("ParticleCallback on '" + gameObject()->name + "' has no particle effect to wait for");
        return;
    }
    system_ = system;
    listener_ = system->stopped.Add([this] {
        if (isActiveAndEnabled()) completeEvent.Invoke();
    });
}

void ParticleCallback::OnDestroy() {
    // The effect may outlive us (another component removed first); leave no listener behind.
    if (ParticleSystem* system = system_.Get()) system->stopped.Remove(listener_);
}

}  // namespace rb::game
