#include "engine/audio/VoiceMixer.h"

#include <algorithm>

namespace rb {

void VoiceMixer::Update(std::span<const VoiceState> voices) {
    for (const VoiceState& v : voices) {
        auto it = std::find_if(voices_.begin(), voices_.end(), [&](const Voice& x) { return x.state.id == v.id; });
        if (it == voices_.end()) {
            Voice nv{v, v.startPosition * v.sampleRate, false};
            voices_.push_back(std::move(nv));
        } else {
            it->state.gain = v.gain;
            it->state.rate = v.rate;
            it->state.loop = v.loop;
            it->state.paused = v.paused;
        }
    }
}

void VoiceMixer::Stop(uint32_t id) {
    std::erase_if(voices_, [id](const Voice& v) { return v.state.id == id; });
}

void VoiceMixer::Mix(float* out, int frames) {
    for (Voice& v : voices_) {
        if (v.finished || v.state.paused || !v.state.samples || v.state.samples->empty()) continue;
        const std::vector<float>& s = *v.state.samples;
        const auto n = static_cast<double>(s.size());
        const double step = static_cast<double>(v.state.rate) * v.state.sampleRate / outputRate_;
        const float gain = v.state.gain;
        for (int f = 0; f < frames; ++f) {
            if (v.cursor >= n) {
                if (!v.state.loop) { v.finished = true; break; }
                v.cursor -= n * static_cast<int64_t>(v.cursor / n);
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
