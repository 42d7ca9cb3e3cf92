/*
 * Stores the music and effect settings, turns them into mixer levels, and plays effects through a
 * pool of players. The stored preferences are the one source of truth: a setter writes its value
 * first, and ApplyMixer then reads both switches and both volumes back. The static Change
 * functions also work without an instance, and the next manager's Start applies what they stored.
 * Effects take a player from GetSfxInstance, while music is handed to the Bgm instance.
 */
#include "game/services/SoundManager.h"

#include <algorithm>
#include <string>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/services/Bgm.h"
#include "game/services/Sfx.h"

namespace rb::game {

using platform::PlayerPrefs;

namespace {
constexpr int kStoredOn = 0;
constexpr int kStoredOff = -1;

int StoredPercent(std::string_view key) { return std::clamp(PlayerPrefs::GetInt(key, 100), 0, 100); }

// Loudness follows the square of the slider, so its middle sounds like the middle.
float Gain(bool on, int percent) {
    // A slider at 50 percent gives 0.5 * 0.5 = 0.25, and one at 100 gives 1. Switched off, the
    // gain is 0 whatever the percentage, which itself stays stored for when the switch goes on
    // again.
    const float v = static_cast<float>(percent) / 100.0f;
    return on ? v * v : 0.0f;
}
}  // namespace

void SoundManager::Awake() {
    ClaimInstance();
}

void SoundManager::Start() {
    // Writing each switch back to itself is what brings the stored settings to the mixer. It also
    // normalises them: a stored 5 reads as off and is saved again as -1.
    SetBgm(IsBgm());
    SetSfx(IsSfx());
}

void SoundManager::OnDestroy() {
    ReleaseInstance();
}

AudioMixer& SoundManager::Mixer() { return mixer ? *mixer : AudioSystem::Instance().mixer(); }

// Only an exact 0 counts as on, so a stored value other than 0 and -1 reads as off.
bool SoundManager::IsBgm() { return PlayerPrefs::GetInt(SOUND_BGM, kStoredOn) == kStoredOn; }
bool SoundManager::IsSfx() { return PlayerPrefs::GetInt(SOUND_SFX, kStoredOn) == kStoredOn; }

// Takes no arguments and sets both groups from storage, so callers must store the new value before
// calling it.
void SoundManager::ApplyMixer() {
    Mixer().SetFloat("Bgm", AudioMixer::LinearToDecibels(Gain(IsBgm(), BgmVolumePercent())));
    Mixer().SetFloat("Sfx", AudioMixer::LinearToDecibels(Gain(IsSfx(), SfxVolumePercent())));
}

void SoundManager::SetBgm(bool isOn) {
    PlayerPrefs::SetInt(SOUND_BGM, isOn ? kStoredOn : kStoredOff);
    ApplyMixer();
}

void SoundManager::SetSfx(bool isOn) {
    PlayerPrefs::SetInt(SOUND_SFX, isOn ? kStoredOn : kStoredOff);
    ApplyMixer();
}

int SoundManager::BgmVolumePercent() { return StoredPercent(SOUND_BGM_VOLUME); }
int SoundManager::SfxVolumePercent() { return StoredPercent(SOUND_SFX_VOLUME); }

void SoundManager::ChangeBgmVolume(int percent) {
    PlayerPrefs::SetInt(SOUND_BGM_VOLUME, std::clamp(percent, 0, 100));
    if (SoundManager* s = Instance()) s->ApplyMixer();
}

void SoundManager::ChangeSfxVolume(int percent) {
    PlayerPrefs::SetInt(SOUND_SFX_VOLUME, std::clamp(percent, 0, 100));
    if (SoundManager* s = Instance()) s->ApplyMixer();
}

void SoundManager::ChangeBgm(bool isOn) {
    if (SoundManager* s = Instance()) s->SetBgm(isOn);
    else PlayerPrefs::SetInt(SOUND_BGM, isOn ? kStoredOn : kStoredOff);
}

void SoundManager::ChangeSfx(bool isOn) {
    if (SoundManager* s = Instance()) s->SetSfx(isOn);
    else PlayerPrefs::SetInt(SOUND_SFX, isOn ? kStoredOn : kStoredOff);
}

Sfx* SoundManager::GetSfxInstance() {
    Sfx* model = sfxTemplate.Get();
    if (!model) return nullptr;
    // Dead players have to go before the loop below, which uses ref.Get() without a null check.
    std::erase_if(sfxList, [](const WeakRef<Sfx>& s) { return !s; });
    for (const auto& ref : sfxList) {
        Sfx* s = ref.Get();
        // An inactive object marks a free player. It is activated before it is returned, so the
        // next call does not hand out the same one.
        if (!s->gameObject()->activeSelf()) {
            s->gameObject()->SetActive(true);
            return s;
        }
    }
    // The number is the count of living players at this moment, starting with 0. It is a label and
    // not an identity, since a number can come up again after a player was destroyed.
    std::string name = std::string(SOUND_SFX) + std::string(INSERT_KEY) + std::to_string(sfxList.size());
    GameObject* go = scene()->CreateObject(name, gameObject());
    auto* source = go->AddComponent<AudioSource>();
    // The template is read only here, at creation; a reused player keeps the settings it was made
    // with. A template without a source leaves the new source at its defaults.
    if (AudioSource* from = model->source()) {
        source->volume = from->volume;
        source->pitch = from->pitch;
        source->followsTimeScale = from->followsTimeScale;
        source->outputAudioMixerGroup = from->outputAudioMixerGroup;
    }
    Sfx* player = go->AddComponent<Sfx>();
    sfxList.emplace_back(player);
    return player;
}

// The returned player still belongs to the pool: once its object is inactive, a later call may
// hand it out for another clip, so the pointer should not be kept beyond the sound.
Sfx* SoundManager::PlaySfx(AudioClipRef clip, bool isLoop, float delaySeconds, std::function<void()> onComplete) {
    Sfx* player = GetSfxInstance();
    if (!player) {
        if (onComplete) onComplete();
        return nullptr;
    }
    player->Play(std::move(clip), isLoop, delaySeconds, std::move(onComplete));
    return player;
}

void SoundManager::PlayBgm(AudioClipRef clip) {
    Bgm* music = Bgm::Instance();
    if (!music) return;
    if (music->IsPlaying() && music->IsPlayingClip(clip))
        music->Resume();
    else
        music->Play(std::move(clip));
}

void SoundManager::Pause(bool isPause) {
    auto apply = [isPause](BaseAudio* a) {
        if (isPause) a->Pause();
        else a->Resume();
    };
    if (Bgm* music = Bgm::Instance()) apply(music);
    // Destroyed players stay in the list until the next GetSfxInstance, hence the check. Inactive
    // players get the call as well.
    for (const auto& s : sfxList)
        if (s) apply(s.Get());
}

void SoundManager::PlayButtonSound(std::function<void()> complete) {
    PlaySfx(buttonSound, false, 0.0f, std::move(complete));
}

void SoundManager::PlayPopupOpenSound() { PlaySfx(popupOpenSound); }
void SoundManager::PlayPopupCloseSound() { PlaySfx(popupCloseSound); }

}  // namespace rb::game
