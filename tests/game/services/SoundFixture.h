#pragma once
// The smallest sound set-up of a scene: a SoundManager with an effect template, a music player,
// clips of known lengths, and preferences that start empty.
#include <memory>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/services/Bgm.h"
#include "game/services/Sfx.h"
#include "game/services/SoundManager.h"

namespace rb::test {

inline void ForgetSoundSettings() {
    platform::PlayerPrefs::Close();
    platform::PlayerPrefs::DeleteKey("bgm");
    platform::PlayerPrefs::DeleteKey("sfx");
    AudioSystem::Instance().mixer().Reset();
}

struct SoundScene {
    Engine engine{{.deterministic = true}};  // 60 frames per second
    Scene& scene = engine.scenes().CreateEmptyActiveScene();
    game::SoundManager* manager = nullptr;
    game::Bgm* music = nullptr;
    // Lengths in whole frames, so "ends on frame n" can be checked exactly.
    AudioClipRef tenFrames = AudioClip::Silence("ten", 10.0 / 60.0);
    AudioClipRef twentyFrames = AudioClip::Silence("twenty", 20.0 / 60.0);

    explicit SoundScene(bool withTemplate = true) {
        ForgetSoundSettings();
        GameObject* m = scene.CreateObject("SoundManager");
        manager = m->AddComponent<game::SoundManager>();
        if (withTemplate) {
            GameObject* t = scene.CreateObject("SfxTemplate");
            t->AddComponent<AudioSource>()->volume = 0.8f;
            manager->sfxTemplate = t->AddComponent<game::Sfx>();
            t->SetActive(false);
        }
        GameObject* b = scene.CreateObject("Bgm");
        b->AddComponent<AudioSource>();
        music = b->AddComponent<game::Bgm>();
        manager->buttonSound = tenFrames;
    }
    ~SoundScene() { ForgetSoundSettings(); }
};

}  // namespace rb::test
