/*
 * Keeps a list of playing voices and adds their samples into a stereo block. Update adds or
 * adjusts voices by id, Mix moves each cursor through its source samples and drops voices that run
 * out, and Stop removes one at once. Voices with a keyShift other than 1 go through two crossfaded
 * read heads instead of the plain interpolation in Mix.
 */
#include "engine/audio/VoiceMixer.h"

#include <algorithm>
#include <cmath>

namespace rb {
namespace {
constexpr double kGrainSeconds = 0.05;  // long enough for low notes, short enough not to echo
}  // namespace

// A voice left out of the span keeps playing with its last settings. For a known id only the five
// fields below are taken over, so samples and cursor stay as they were; an id not in the list
// starts at its startPosition.
void VoiceMixer::Update(std::span<const VoiceState> voices) {
    for (const VoiceState& v : voices) {
        auto it = std::find_if(voices_.begin(), voices_.end(), [&](const Voice& x) { return x.state.id == v.id; });
        if (it == voices_.end()) {
            // Seconds become source samples: 0.5 s at 22050 Hz puts the cursor at 11025.
            Voice nv{v, v.startPosition * v.sampleRate, false};
            voices_.push_back(std::move(nv));
        } else {
            it->state.gain = v.gain;
            it->state.rate = v.rate;
            it->state.loop = v.loop;
            it->state.paused = v.paused;
            it->state.keyShift = v.keyShift;
        }
    }
}

void VoiceMixer::Stop(uint32_t id) {
    std::erase_if(voices_, [id](const Voice& v) { return v.state.id == id; });
}

float VoiceMixer::Read(const std::vector<float>& s, double position, bool loop) {
    const auto n = static_cast<double>(s.size());
    if (loop) {
        position = std::fmod(position, n);
        // fmod keeps the sign, so with 100 samples position -3 stays -3 and is moved to 97.
        if (position < 0) position += n;
    } else if (position < 0 || position >= n) {
        return 0.0f;
    }
    auto i = static_cast<size_t>(position);
    double frac = position - static_cast<double>(i);
    float a = s[i];
    float b = i + 1 < s.size() ? s[i + 1] : (loop ? s[0] : 0.0f);
    return static_cast<float>(a + (b - a) * frac);
}

float VoiceMixer::KeyShifted(const Voice& v, const std::vector<float>& s, double grainSamples) {
    // With keyShift 2 at 22050 Hz a grain is 1102.5 samples, and a head gains another 1102.5 on
    // the cursor during it, so it reads at double speed.
    const double drift = grainSamples * (static_cast<double>(v.state.keyShift) - 1.0);
    double a = v.grain;
    // The heads run half a grain apart and their weights sum to 1. A head jumps back when its
    // grain wraps, at weight 0, so the jump is not heard.
    double b = a + 0.5 >= 1.0 ? a - 0.5 : a + 0.5;
    auto weight = [](double g) { return static_cast<float>(1.0 - std::fabs(2.0 * g - 1.0)); };
    return weight(a) * Read(s, v.cursor + a * drift, v.state.loop) +
           weight(b) * Read(s, v.cursor + b * drift, v.state.loop);
}

void VoiceMixer::Mix(float* out, int frames) {
    for (Voice& v : voices_) {
        // Paused voices keep their cursor, and skipping empty samples keeps n above 0 for the
        // divisions below.
        if (v.finished || v.state.paused || !v.state.samples || v.state.samples->empty()) continue;
        const std::vector<float>& s = *v.state.samples;
        const auto n = static_cast<double>(s.size());
        // A 22050 Hz clip at rate 1 on a 44100 Hz output moves 0.5 source samples per frame.
        const double step = static_cast<double>(v.state.rate) * v.state.sampleRate / outputRate_;
        const float gain = v.state.gain;
        const bool shifted = v.state.keyShift != 1.0f;
        const double grainSamples = kGrainSeconds * v.state.sampleRate;
        for (int f = 0; f < frames; ++f) {
            if (v.cursor >= n) {
                if (!v.state.loop) { v.finished = true; break; }
                // Removes whole lengths at once, since a large step can pass the end more than
                // once: with n 100, cursor 250 becomes 50.
                v.cursor -= n * static_cast<int64_t>(v.cursor / n);
            }
            if (shifted) {
                float value = gain * KeyShifted(v, s, grainSamples);
                out[2 * f] += value;
                out[2 * f + 1] += value;
                v.cursor += step;
                v.grain += step / grainSamples;
                if (v.grain >= 1.0) v.grain -= 1.0;
                continue;
            }
            auto i = static_cast<size_t>(v.cursor);
            double frac = v.cursor - static_cast<double>(i);
            float a = s[i];
            float b = i + 1 < s.size() ? s[i + 1] : (v.state.loop ? s[0] : 0.0f);
            float value = gain * static_cast<float>(a + (b - a) * frac);
            out[2 * f] += value;
            out[2 * f + 1] += value;
            v.cursor += step;
        }
    }
    std::erase_if(voices_, [](const Voice& v) { return v.finished; });
}

}  // namespace rb
