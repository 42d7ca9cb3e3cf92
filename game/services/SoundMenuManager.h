#pragma once
// Named sound cues of the menu scene.
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/InstanceSlot.h"
#include "engine/core/Object.h"

namespace rb {
class ClipLibrary;
}

namespace rb::game {

class SoundManager;

class SoundMenuManager final : public Component, public SingleInstance<SoundMenuManager> {
public:
    WeakRef<SoundManager> soundManager;  // unset: SoundManager::Instance()
    AudioClipRef win, spinSound;
    std::vector<AudioClipRef> bgm;

    void Awake() override;
    void OnDestroy() override;
    // win: "win", spinSound: "spinSound", bgm: "bgmMenu". Returns the names that were missing.
    std::vector<std::string> AssignClips(const ClipLibrary& library);

    void PlayWinSound();
    void PlaySpinSound();
    void PlayBgmSound();
    void StopBgmSound();

private:
    SoundManager* Manager() const;
};

}  // namespace rb::game
