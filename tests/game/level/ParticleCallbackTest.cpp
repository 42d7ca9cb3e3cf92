/*
 * Checks when a ParticleCallback relay reports that the particle effect on its object has
 * finished. BurstScene sets up a small, short-lived effect with the relay beside it and counts
 * completions through a listener. The tests play and stop the effect, then run frames: completion
 * is expected only after the stop and once the remaining particles have died.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/ParticleSystem.h"
#include "game/level/ParticleCallback.h"

using namespace rb;
using rb::game::ParticleCallback;

namespace {
struct BurstScene {
    Engine engine{{.deterministic = true}};
    Scene* scene = &engine.scenes().CreateEmptyActiveScene("Burst");
    GameObject* burst = scene->CreateObject("burst");
    ParticleSystem* system = burst->AddComponent<ParticleSystem>();
    ParticleCallback* relay = nullptr;
    int completions = 0;

    BurstScene() {
        system->settings.maxParticles = 10;
        system->settings.startLifetime = FloatRange{0.2f};
        system->settings.emissionRate = 60.0f;
        relay = burst->AddComponent<ParticleCallback>();
        // The listener captures this, so a BurstScene has to stay where it was built; a copy would
        // keep counting into the original.
        relay->completeEvent.AddListener([this] { ++completions; });
    }
};
}  // namespace

TEST(ParticleCallback, RaisesOnceWhenTheLastParticleOfAStoppedEffectIsGone) {
    BurstScene s;
    s.system->Play();
    s.engine.RunFrames(3);
    s.system->Stop();
    // At 60 frames a second, the five frames so far make about 0.08 s, less than the 0.2 s
    // lifetime, so even the oldest particle is still alive here.
    s.engine.RunFrames(2);
    EXPECT_EQ(s.completions, 0) << "particles still alive: the effect has not stopped yet";
    s.engine.RunSeconds(0.5);
    EXPECT_EQ(s.completions, 1);
    s.engine.RunSeconds(0.5);
    EXPECT_EQ(s.completions, 1) << "a stopped effect completes once";
}

TEST(ParticleCallback, DisabledRelayStaysQuietAndADestroyedOneLeavesNoListener) {
    BurstScene s;
    s.relay->SetEnabled(false);
    s.system->Play();
    s.engine.RunFrames(2);
    s.system->Stop(true);
    s.engine.RunSeconds(0.5);
    EXPECT_EQ(s.completions, 0);

    Destroy(s.relay);
    // This frame lets the destruction take effect before the effect is played again.
    s.engine.RunFrames(1);
    s.system->Play();
    s.engine.RunFrames(2);
    s.system->Stop(true);
    s.engine.RunSeconds(0.5);  // would touch the freed relay if its listener stayed
    EXPECT_EQ(s.completions, 0);
}

TEST(ParticleCallback, WithoutAnEffectItSaysSo) {
    Engine engine({.deterministic = true});
    Scene& scene = engine.scenes().CreateEmptyActiveScene("Bare");
    // Capture has to begin before the component is added, since the message is written during
    // AddComponent and no frame is run afterwards.
    ScopedLogCapture log;
    scene.CreateObject("lonely")->AddComponent<ParticleCallback>();
    EXPECT_TRUE(log.Contains("has no particle effect"));
}
