/*
 * Plays the menu's cues from clips that AssignClips looks up by name. The win and spin cues go
 * through the sound manager, while the music cues act directly on the Bgm instance; when the
 * object needed is absent, a cue does nothing.
 */
#include "game/services/SoundMenuManager.h"

#include "engine/audio/ClipLibrary.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/services/Bgm.h"
#include "game/services/SoundInGameManager.h"
#include "game/services/SoundManager.h"

namespace rb::game {

void SoundMenuManager::Awake() {
    ClaimInstance();
}

void SoundMenuManager::OnDestroy() {
    ReleaseInstance();
}

// Old values are replaced even when a name is missing, so win and spinSound can end up null and
// bgm empty. The music list gets at most one clip, which leaves PickClip no real choice.
std::vector<std::string> SoundMenuManager::AssignClips(const ClipLibrary& library) {
    std::vector<std::string> missing;
    win = library.Find("win");
    if (!win) missing.emplace_back("win");
    spinSound = library.Find("spinSound");
    if (!spinSound) missing.emplace_back("spinSound");
    bgm.clear();
    if (auto menu = library.Find("bgmMenu")) bgm.push_back(std::move(menu));
    else missing.emplace_back("bgmMenu");
    return missing;
}

SoundManager* SoundMenuManager::Manager() const {
    if (SoundManager* m = soundManager.Get()) return m;
    return SoundManager::Instance();
}

void SoundMenuManager::PlayWinSound() {
    if (SoundManager* m = Manager()) m->PlaySfx(win);
}

void SoundMenuManager::PlaySpinSound() {
    if (SoundManager* m = Manager()) m->PlaySfx(spinSound);
}

void SoundMenuManager::PlayBgmSound() {
    // With an empty list PickClip warns and returns null, and whatever music is playing goes on.
    if (Bgm* music = Bgm::Instance())
        if (auto clip = PickClip(bgm, "bgm")) music->Play(std::move(clip));
}

void SoundMenuManager::StopBgmSound() {
    if (Bgm* music = Bgm::Instance()) music->Stop();
}

}  // namespace rb::game
