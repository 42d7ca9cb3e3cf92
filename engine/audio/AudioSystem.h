#pragma once
// The process-wide audio state: the mixer, the clip library and the device that renders.
// Silent until OpenDevice succeeds, so tests and --headless runs never touch a sound card.
#include <cstdint>
#include <memory>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/ClipLibrary.h"

namespace rb {

class AudioSystem {
public:
    static AudioSystem& Instance();

    AudioMixer& mixer() { return mixer_; }
    ClipLibrary& clips() { return clips_; }
    IAudioDevice& device() { return *device_; }

    // Opens the sound card unless sound is not wanted, SDL_AUDIODRIVER is "dummy", or it fails;
    // returns whether sound will be heard. Call after SDL_Init and before the first frame.
    bool OpenDevice(bool wantSound);
    // Back to the silent device; call before SDL_Quit.
    void CloseDevice();
    // Replaces the device (tests record what reaches it).
    void SetDevice(std::unique_ptr<IAudioDevice> device);

    // Loads the game's sound descriptions (content/audio unless told otherwise). Effects are
    // synthesised at once when a sound card is open; music waits for its first play.
    ClipLoadReport LoadContent(const std::string& directory = DefaultContentDirectory());
    static std::string DefaultContentDirectory();

    uint32_t NextVoiceId() { return ++lastVoiceId_; }

private:
    AudioSystem();
    AudioMixer mixer_;
    ClipLibrary clips_;
    std::unique_ptr<IAudioDevice> device_;
    uint32_t lastVoiceId_ = 0;
};

}  // namespace rb
