/*
 * Computes a clip's samples from its description. Synthesize sizes one buffer with SampleCount,
 * has RenderLayer or RenderTrack add each layer or track into it, then applies the clip's volume
 * and clamps. Layers evaluate pitch and envelope for each sample; tracks go through RenderNote,
 * which keeps a fixed pitch. One noise state runs through the whole clip in order, so the same
 * description gives the same samples each time and they can be discarded and made again.
 */
#include "engine/audio/ClipSynthesizer.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>
#if defined(__SSE__) || defined(__x86_64__)
#include <xmmintrin.h>
#endif

namespace rb {
namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

// A parabola fitted to one period, refined once: within 0.1 % of sin, and far cheaper.
float FastSin(float phase01) {
    float x = phase01 * kTwoPi;
    if (x > std::numbers::pi_v<float>) x -= kTwoPi;
    // At phase01 0.25, x is pi/2, the parabola gives 2 - 1 = 1, and the last line leaves 1
    // unchanged. The phase must lie in 0 to 1, as x is brought back by one period at most.
    constexpr float b = 4.0f / std::numbers::pi_v<float>;
    constexpr float c = -4.0f / (std::numbers::pi_v<float> * std::numbers::pi_v<float>);
    float y = b * x + c * x * std::fabs(x);
    return 0.225f * (y * std::fabs(y) - y) + y;
}

struct Oscillator {
    Waveform wave;
    float duty;
    float phase = 0.0f;
    float held = 0.0f;
    uint32_t* noise;

    // A xorshift step: a state of 0 would stay 0 for good, so the seed must not be 0. Dividing by
    // 2^31 and taking off 1 maps the state to -1 to 1.
    float NextNoise() {
        uint32_t& s = *noise;
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return static_cast<float>(s) / 2147483648.0f - 1.0f;
    }
    // Advances by cycles (frequency / sample rate) and returns the new sample.
    float Next(float cycles) {
        float before = phase;
        phase += cycles;
        bool wrapped = phase >= 1.0f;
        // floor, not a plain minus 1, as a step can pass several cycles: 20000 Hz at a rate of
        // 8000 is 2.5.
        if (wrapped) phase -= std::floor(phase);
        switch (wave) {
            case Waveform::Sine: return FastSin(before);
            case Waveform::Square: return before < duty ? 1.0f : -1.0f;
            case Waveform::Triangle: return 1.0f - 4.0f * std::fabs(before - 0.5f);
            case Waveform::Saw: return 2.0f * before - 1.0f;
            case Waveform::Noise:
                // With a pitch, noise is held for a cycle: low pitches give a coarse rumble.
                if (cycles <= 0.0f || cycles >= 1.0f || wrapped) held = NextNoise();
                return held;
        }
        return 0.0f;
    }
};

float EnvelopeAt(const Envelope& e, float t, float noteLength) {
    auto held = [&](float time) {
        if (time < e.attack) return e.attack > 0 ? time / e.attack : 1.0f;
        float d = time - e.attack;
        if (d < e.decay) return 1.0f - (1.0f - e.sustain) * (e.decay > 0 ? d / e.decay : 1.0f);
        return e.sustain;
    };
    if (t < noteLength) return held(t);
    float r = t - noteLength;
    // Also keeps the division below from seeing a release of 0.
    if (r >= e.release) return 0.0f;
    return held(noteLength) * (1.0f - r / e.release);
}

// Decaying filters and envelopes reach denormal floats over silence, which the processor handles
// many times slower; synthesis flushes them to zero and restores the caller's mode after.
struct DenormalsAreZero {
#if defined(__SSE__) || defined(__x86_64__)
    unsigned int saved = _mm_getcsr();
    DenormalsAreZero() { _mm_setcsr(saved | 0x8040u); }  // flush-to-zero and denormals-are-zero
    ~DenormalsAreZero() { _mm_setcsr(saved); }
#endif
};

// A one-pole filter. A cutoff of 0 leaves alpha at 1 and beta at 0, so the input passes unchanged;
// 1000 Hz at a rate of 22050 gives an alpha of about 0.22.
struct LowPass {
    float alpha = 1.0f;
    float state = 0.0f;
    LowPass(float hz, int rate) {
        if (hz > 0) {
            float rc = 1.0f / (kTwoPi * hz);
            float dt = 1.0f / static_cast<float>(rate);
            alpha = dt / (rc + dt);
        }
        beta = 1.0f - alpha;
    }
    // beta * state + alpha * x keeps the chain from one sample to the next to a multiply-add.
    float Next(float x) { return state = beta * state + alpha * x; }
    float beta = 0.0f;
};

void RenderLayer(const ToneLayer& l, int rate, uint32_t* noise, std::vector<float>& out) {
    const auto total = static_cast<int64_t>(out.size());
    const auto first = static_cast<int64_t>(l.start * rate);
    const auto length = static_cast<int64_t>((l.duration + l.envelope.release) * rate);
    Oscillator osc{l.wave, l.duty, 0.0f, 0.0f, noise};
    LowPass filter(l.lowpassHz, rate);
    const float inv = 1.0f / static_cast<float>(rate);
    const bool sweep = l.toHz != l.fromHz;
    // An exponential sweep cannot start or end at 0 Hz, so ratio stays 1 there and the sweep falls
    // back to linear. From 400 to 100 Hz, halfway is 200 Hz exponentially and 250 Hz linearly.
    const float ratio = (l.fromHz > 0 && l.toHz > 0) ? l.toHz / l.fromHz : 1.0f;
    for (int64_t i = 0; i < length && first + i < total; ++i) {
        float t = static_cast<float>(i) * inv;
        float hz = l.fromHz;
        if (sweep) {
            float k = l.duration > 0 ? std::min(t / l.duration, 1.0f) : 1.0f;
            hz = (l.exponentialSweep && ratio != 1.0f) ? l.fromHz * std::pow(ratio, k) : l.fromHz + (l.toHz - l.fromHz) * k;
        }
        if (l.vibratoSemitones != 0.0f)
            hz *= std::exp2(l.vibratoSemitones * FastSin(std::fmod(l.vibratoHz * t, 1.0f)) / 12.0f);
        float v = filter.Next(osc.Next(hz * inv)) * EnvelopeAt(l.envelope, t, l.duration) * l.volume;
        out[static_cast<size_t>(first + i)] += v;
    }
}

// Adds one enveloped note; the envelope is stepped segment by segment rather than evaluated
// per sample, which is what keeps a whole song to a few milliseconds.
template <Waveform W>
void RenderNote(float* out, int64_t count, float cycles, float duty, uint32_t* noise, const Envelope& e,
                float soundingSeconds, float volume, int rate) {
    Oscillator osc{W, duty, 0.0f, 0.0f, noise};
    const auto r = static_cast<float>(rate);
    const auto attackN = static_cast<int64_t>(e.attack * r);
    const auto decayN = static_cast<int64_t>(e.decay * r);
    const auto soundN = static_cast<int64_t>(soundingSeconds * r);
    const auto releaseN = static_cast<int64_t>(e.release * r);
    int64_t i = 0;
    float level = 0.0f;
    // Ramps from the current level to target, starting where the last segment stopped. A segment
    // cut off by count still spans its whole ramp, so a release with samples left fades out by the
    // end of the clip.
    auto run = [&](int64_t end, float target) {
        end = std::min(end, count);
        if (end <= i) return;
        const float step = (target - level) / static_cast<float>(end - i);
        for (; i < end; ++i) {
            out[i] += osc.Next(cycles) * level * volume;
            level += step;
        }
    };
    // A note shorter than its attack gets only part of the way: 40 sounding samples of a
    // 100-sample attack end at level 0.4, where the release begins.
    const int64_t attackEnd = std::min(attackN, soundN);
    if (attackN > 0) run(attackEnd, static_cast<float>(attackEnd) / static_cast<float>(attackN));
    else level = 1.0f;
    const int64_t decayEnd = std::min(attackN + decayN, soundN);
    if (decayEnd > i) {
        float target = 1.0f - (1.0f - e.sustain) * static_cast<float>(decayEnd - attackN) / static_cast<float>(std::max<int64_t>(decayN, 1));
        run(decayEnd, target);
    }
    // With no decay segment to get there, the level jumps to sustain, but only if the attack was
    // completed.
    if (decayN == 0 && i >= attackN) level = e.sustain;
    run(soundN, level);
    run(soundN + releaseN, 0.0f);
}

void RenderTrack(const NoteTrack& track, float secondsPerBeat, int rate, uint32_t* noise, std::vector<float>& out) {
    const auto total = static_cast<int64_t>(out.size());
    const float inv = 1.0f / static_cast<float>(rate);
    for (const Note& n : track.notes) {
        if (n.hz.empty()) continue;
        // gate shortens the sound, not the spacing: at tempo 120 a one-beat note with gate 0.5
        // sounds for 0.25 s and the next still starts at 0.5 s.
        const float sounding = n.beats * secondsPerBeat * track.gate;
        const auto first = static_cast<int64_t>(n.beat * secondsPerBeat * rate);
        if (first >= total) continue;
        const auto length = std::min(static_cast<int64_t>((sounding + track.envelope.release) * rate), total - first);
        // Four notes of a chord each play at half volume, so chords do not grow louder in step
        // with their size.
        const float voiceVolume = track.volume / std::sqrt(static_cast<float>(n.hz.size()));
        float* dst = out.data() + first;
        for (float hz : n.hz) {
            const float cycles = hz * inv;
            switch (track.wave) {
                case Waveform::Sine: RenderNote<Waveform::Sine>(dst, length, cycles, track.duty, noise, track.envelope, sounding, voiceVolume, rate); break;
                case Waveform::Square: RenderNote<Waveform::Square>(dst, length, cycles, track.duty, noise, track.envelope, sounding, voiceVolume, rate); break;
                case Waveform::Triangle: RenderNote<Waveform::Triangle>(dst, length, cycles, track.duty, noise, track.envelope, sounding, voiceVolume, rate); break;
                case Waveform::Saw: RenderNote<Waveform::Saw>(dst, length, cycles, track.duty, noise, track.envelope, sounding, voiceVolume, rate); break;
                case Waveform::Noise: RenderNote<Waveform::Noise>(dst, length, cycles, track.duty, noise, track.envelope, sounding, voiceVolume, rate); break;
            }
        }
    }
    if (track.lowpassHz > 0) {
        LowPass filter(track.lowpassHz, rate);
        for (float& s : out) s = filter.Next(s);
    }
}

}  // namespace

double ClipSynthesizer::LengthSeconds(const ClipDescription& d) {
    double length = 0.0;
    if (d.music) {
        double spb = 60.0 / std::max(1.0f, d.tempo);
        // Release is left out for music, so the length follows the beats (8 beats at tempo 120 are
        // 4 s) and RenderTrack cuts a tail that runs past it.
        for (const auto& t : d.tracks) length = std::max(length, t.lengthBeats * spb);
    } else {
        for (const auto& l : d.layers)
            length = std::max(length, static_cast<double>(l.start) + l.duration + l.envelope.release);
    }
    return length;
}

int64_t ClipSynthesizer::SampleCount(const ClipDescription& d) {
    // Without the small subtraction, a product a hair above 11025 would round up to 11026.
    return static_cast<int64_t>(std::ceil(LengthSeconds(d) * d.sampleRate - 1e-6));
}

std::vector<float> ClipSynthesizer::Synthesize(const ClipDescription& d) {
    DenormalsAreZero guard;
    std::vector<float> out(static_cast<size_t>(SampleCount(d)), 0.0f);
    uint32_t noise = d.seed ? d.seed : 1u;
    if (d.music) {
        const float spb = 60.0f / std::max(1.0f, d.tempo);
        std::vector<float> trackBuffer;
        for (const auto& t : d.tracks) {
            if (t.lowpassHz > 0) {
                // The filter runs over the whole track, so the track renders apart.
                trackBuffer.assign(out.size(), 0.0f);
                RenderTrack(t, spb, d.sampleRate, &noise, trackBuffer);
                for (size_t i = 0; i < out.size(); ++i) out[i] += trackBuffer[i];
            } else {
                RenderTrack(t, spb, d.sampleRate, &noise, out);
            }
        }
    } else {
        for (const auto& l : d.layers) RenderLayer(l, d.sampleRate, &noise, out);
    }
    for (float& s : out) s = std::clamp(s * d.volume, -1.0f, 1.0f);
    return out;
}

// Returns -1 for text that is not a note; octaves run from 0 to 8. A4 gives 12 * 5 + 9 = 69 and so
// 440 Hz, C4 gives 60 and about 261.6 Hz. A flat may drop below its octave: Cb4 is 59, the same as
// B3.
float ClipSynthesizer::NoteToHz(const std::string& note) {
    if (note.size() < 2) return -1.0f;
    static constexpr int kSemitone[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(note[0])));
    if (letter < 'A' || letter > 'G') return -1.0f;
    int semis = kSemitone[letter - 'A'];
    size_t i = 1;
    if (note[i] == '#') { semis++; i++; }
    else if (note[i] == 'b') { semis--; i++; }
    // Exactly one character, a digit, must be left; the size test comes first so that note[i] is
    // read only when it exists.
    if (i + 1 != note.size() || !std::isdigit(static_cast<unsigned char>(note[i]))) return -1.0f;
    int octave = note[i] - '0';
    if (octave > 8) return -1.0f;
    int midi = 12 * (octave + 1) + semis;
    return 440.0f * std::exp2(static_cast<float>(midi - 69) / 12.0f);
}

}  // namespace rb
