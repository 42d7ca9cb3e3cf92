#pragma once
// Mixes voices into an interleaved stereo float buffer: linear interpolation for pitch and
// sample-rate changes, loops wrap, finished voices fall silent. Owns no thread or lock; the
// sound-card device calls it under its own lock.
#include <cstdint>
#include <span>
#include <vector>

#include "engine/audio/AudioDevice.h"

namespace rb {

class VoiceMixer {
public:
    explicit VoiceMixer(int outputRate) : outputRate_(outputRate) {}

    void Update(std::span<const VoiceState> voices);
    void Stop(uint32_t id);
    // Adds into out (frames * 2 floats); the caller clears it first.
    void Mix(float* out, int frames);
    size_t VoiceCount() const { return voices_.size(); }

private:
    struct Voice {
        VoiceState state;
        double cursor = 0.0;  // in source samples
        bool finished = false;
        double grain = 0.0;   // 0..1 through the current grain of the key shifter
    };
    // Two read heads sweep ahead of (or behind) the cursor by up to one grain, each faded in and
    // out, so the key moves by keyShift while the cursor, and so the tempo, does not.
    static float KeyShifted(const Voice& v, const std::vector<float>& s, double grainSamples);
    static float Read(const std::vector<float>& s, double position, bool loop);
    int outputRate_;
    std::vector<Voice> voices_;
};

}  // namespace rb
