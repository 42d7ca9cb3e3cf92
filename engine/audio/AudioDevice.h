#pragma once
// What reaches the sound card. The game's sources keep the authoritative timing; a device only
// renders the voices it is told about, so a silent device changes nothing a test can observe.
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace rb {

struct VoiceState {
    uint32_t id = 0;
    std::shared_ptr<const std::vector<float>> samples;  // mono
    int sampleRate = 22050;
    double startPosition = 0.0;  // s, where a voice the device has not seen yet begins
    float gain = 1.0f;           // linear, source volume times group gains
    float rate = 1.0f;           // playback speed (pitch)
    float keyShift = 1.0f;       // key ratio at unchanged speed (the mixer's "pitchBend")
    bool loop = false;
    bool paused = false;
};

class IAudioDevice {
public:
    virtual ~IAudioDevice() = default;
    virtual bool IsSilent() const = 0;
    // Adds voices it has not seen and updates the others. Main thread.
    virtual void Update(std::span<const VoiceState> voices) = 0;
    virtual void StopVoice(uint32_t id) = 0;
};

class SilentAudioDevice final : public IAudioDevice {
public:
    bool IsSilent() const override { return true; }
    void Update(std::span<const VoiceState>) override {}
    void StopVoice(uint32_t) override {}
};

}  // namespace rb
