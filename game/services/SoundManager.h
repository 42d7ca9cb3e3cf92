#pragma once
// The scene's sound facade: the music and effect settings and their storage, the mixer, a pool
// of one-shot effect players that only grows, and the interface sounds. The newest one wins.
#include <functional>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/InstanceSlot.h"
#include "engine/core/Object.h"

namespace rb {
class AudioMixer;
}

namespace rb::game {

class Sfx;

class SoundManager final : public Component, public SingleInstance<SoundManager> {
public:
    static constexpr std::string_view SOUND_SFX = "sfx";
    static constexpr std::string_view SOUND_BGM = "bgm";
    static constexpr std::string_view INSERT_KEY = "_number_";

    WeakRef<Sfx> sfxTemplate;      // its source's settings are copied to each new pool player
    std::vector<WeakRef<Sfx>> sfxList;
    AudioClipRef buttonSound, popupOpenSound, popupCloseSound;
    AudioMixer* mixer = nullptr;   // null: the engine's mixer

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Percent of full loudness, 100 when never set; kept apart from the on/off values so that
    // the stored switches keep their meaning.
    static constexpr std::string_view SOUND_BGM_VOLUME = "bgm_volume";
    static constexpr std::string_view SOUND_SFX_VOLUME = "sfx_volume";
    static constexpr int kVolumeStepPercent = 10;

    // On when the stored value is 0, which is also what a fresh install reads.
    static bool IsBgm();
    static bool IsSfx();
    // Sets the mixer's "Bgm" / "Sfx" to 0 dB or -80 dB and stores 0 or -1 at once.
    void SetBgm(bool isOn);
    void SetSfx(bool isOn);
    // What a settings switch calls: through the scene's sound manager, which also sets the
    // mixer; with none (a bare test scene) only the stored value changes.
    static void ChangeBgm(bool isOn);
    static void ChangeSfx(bool isOn);
    // 0..100 (a damaged stored value is clamped); 0 is silent with the switch still on.
    static int BgmVolumePercent();
    static int SfxVolumePercent();
    // Clamp, store, and set the mixer when the music or effects are on.
    static void ChangeBgmVolume(int percent);
    static void ChangeSfxVolume(int percent);

    // Plays through a pool player. When there is no player (no template) nothing plays and
    // onComplete runs at once, so a caller waiting for the sound still goes on.
    Sfx* PlaySfx(AudioClipRef clip, bool isLoop = false, float delaySeconds = 0.0f,
                 std::function<void()> onComplete = {});
    // The first inactive player, activated; or a new one named "sfx_number_<n>".
    Sfx* GetSfxInstance();
    // Resumes the music when clip is already playing; otherwise starts clip from its beginning.
    void PlayBgm(AudioClipRef clip);
    void Pause(bool isPause);

    void PlayButtonSound(std::function<void()> complete = {});
    void PlayPopupOpenSound();
    void PlayPopupCloseSound();

private:
    AudioMixer& Mixer();
    void ApplyMixer();
};

}  // namespace rb::game
