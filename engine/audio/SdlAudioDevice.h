#pragma once
// Plays voices through SDL2_mixer. Mixing is ours (pitch and group gains), handed to the mixer
// library as its music hook, which runs on the sound card's thread.
#include <memory>
#include <mutex>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/VoiceMixer.h"

namespace rb {

class SdlAudioDevice final : public IAudioDevice {
public:
    // Null when no sound card can be opened; the reason is logged.
    static std::unique_ptr<SdlAudioDevice> Open();
    ~SdlAudioDevice() override;

    bool IsSilent() const override { return false; }
    void Update(std::span<const VoiceState> voices) override;
    void StopVoice(uint32_t id) override;

private:
    explicit SdlAudioDevice(int rate) : mixer_(rate) {}
    static void Callback(void* self, unsigned char* stream, int bytes);

    std::mutex mutex_;
    VoiceMixer mixer_;
    std::vector<float> scratch_;
};

}  // namespace rb
