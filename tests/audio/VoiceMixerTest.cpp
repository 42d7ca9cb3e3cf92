/*
 * Checks how the software mixer turns voice states into interleaved stereo samples: gain, summing,
 * looping, pausing, resampling and key shift. Each test hands the voices to Update, calls Mix once
 * for a number of frames, and reads the output buffer, where frame f has its left sample at index
 * 2 * f. Constant signals make the sounding frames easy to count; the key shift test uses a sine,
 * so that its frequency can be measured.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/audio/VoiceMixer.h"

namespace rb {
namespace {

// With a constant value the output level depends on the gain alone, and any frame that is not zero
// is one in which the voice sounded. Fields not set here keep their defaults.
VoiceState Constant(uint32_t id, size_t samples, float value, int rate) {
    VoiceState v;
    v.id = id;
    v.samples = std::make_shared<std::vector<float>>(samples, value);
    v.sampleRate = rate;
    return v;
}

TEST(VoiceMixer, GainAppliesToBothChannelsAndVoicesAdd) {
    VoiceMixer mixer(1000);
    VoiceState a = Constant(1, 100, 0.5f, 1000);
    a.gain = 0.5f;
    VoiceState b = Constant(2, 100, 0.25f, 1000);
    mixer.Update(std::vector{a, b});
    std::vector<float> out(20, 0.0f);
    mixer.Mix(out.data(), 10);
    // 0.5 * 0.5 + 0.25 = 0.5 in both channels; the 20 floats are 10 frames of two samples.
    for (float s : out) EXPECT_FLOAT_EQ(s, 0.5f);
}

TEST(VoiceMixer, FinishedVoicesFallSilentLoopsWrapPausedStayQuiet) {
    struct Case {
        const char* what;
        bool loop;
        bool paused;
        float rate;
        int nonZeroFrames;  // of 20, for a voice of 10 samples
    };
    // At double speed the 10 samples are used up in 5 frames, while the looping voice starts again
    // after 10 and fills all 20.
    const Case cases[] = {
        {"plain", false, false, 1.0f, 10},
        {"looping", true, false, 1.0f, 20},
        {"paused", false, true, 1.0f, 0},
        {"double speed", false, false, 2.0f, 5},
    };
    for (const Case& c : cases) {
        VoiceMixer mixer(1000);
        VoiceState v = Constant(7, 10, 1.0f, 1000);
        v.loop = c.loop;
        v.paused = c.paused;
        v.rate = c.rate;
        mixer.Update(std::vector{v});
        std::vector<float> out(40, 0.0f);
        mixer.Mix(out.data(), 20);
        int nonZero = 0;
        for (int f = 0; f < 20; ++f) nonZero += out[2 * static_cast<size_t>(f)] != 0.0f;
        EXPECT_EQ(nonZero, c.nonZeroFrames) << c.what;
    }
}

TEST(VoiceMixer, HalfRateSourceIsStretchedAndStopRemoves) {
    VoiceMixer mixer(2000);
    mixer.Update(std::vector{Constant(3, 10, 1.0f, 1000)});
    std::vector<float> out(80, 0.0f);
    mixer.Mix(out.data(), 40);
    int nonZero = 0;
    for (int f = 0; f < 40; ++f) nonZero += out[2 * static_cast<size_t>(f)] != 0.0f;
    // Each sample of a 1000 Hz voice covers two frames of a 2000 Hz mixer, so 10 samples sound for
    // 20 of the 40 frames.
    EXPECT_EQ(nonZero, 20);
    EXPECT_EQ(mixer.VoiceCount(), 0u);  // finished voices leave
    mixer.Update(std::vector{Constant(4, 1000, 1.0f, 1000)});
    // The voice has 1000 samples left and no Mix runs in between, so it is Stop itself that
    // removes it.
    mixer.Stop(4);
    EXPECT_EQ(mixer.VoiceCount(), 0u);
}

// The race's song plays faster at the same key: speed from the pitch, key brought back by the
// mixer's pitch shift.
TEST(VoiceMixer, KeyShiftKeepsTheKeyWhileTheTempoChanges) {
    constexpr int kRate = 22050;
    constexpr double kHz = 441.0;
    std::vector<float> sine(kRate * 2);
    for (size_t i = 0; i < sine.size(); ++i) sine[i] = static_cast<float>(std::sin(2 * 3.14159265358979 * kHz * i / kRate));
    struct Case {
        float rate, keyShift;
        double expectedHz;
        int soundingFrames;  // of the 2 s clip, at the output rate
    };
    // Rate alone raises 441 Hz to 661.5 Hz and shortens the sound to 44100 / 1.5 = 29400 frames. A
    // key shift of 1 / 1.5 restores 441 Hz at the same short length. Key shift alone raises the
    // frequency to 551.25 Hz and leaves the length as it was.
    const Case cases[] = {
        {1.5f, 1.0f, kHz * 1.5, static_cast<int>(2 * kRate / 1.5)},
        {1.5f, 1.0f / 1.5f, kHz, static_cast<int>(2 * kRate / 1.5)},
        {1.0f, 1.25f, kHz * 1.25, 2 * kRate},
    };
    for (const Case& c : cases) {
        VoiceMixer mixer(kRate);
        VoiceState v;
        v.id = 1;
        v.samples = std::make_shared<std::vector<float>>(sine);
        v.sampleRate = kRate;
        v.rate = c.rate;
        v.keyShift = c.keyShift;
        mixer.Update(std::vector{v});
        std::vector<float> out(2 * 2 * kRate, 0.0f);
        mixer.Mix(out.data(), 2 * kRate);
        int last = 0;
        for (int f = 0; f < 2 * kRate; ++f)
            if (out[2 * static_cast<size_t>(f)] != 0.0f) last = f;
        // The last frame that is not zero stands for the length, with 50 ms of slack.
        EXPECT_NEAR(last, c.soundingFrames, kRate / 20) << "rate " << c.rate;
        // Two zero crossings a cycle over half a second: the count is the frequency in Hz.
        int crossings = 0;
        // The window runs from 0.1 s to 0.6 s, away from the onset and well before the shortest
        // case ends at about 1.33 s.
        const int from = kRate / 10, to = kRate / 10 + kRate / 2;
        for (int f = from + 1; f < to; ++f)
            crossings += (out[2 * static_cast<size_t>(f - 1)] < 0) != (out[2 * static_cast<size_t>(f)] < 0);
        EXPECT_NEAR(crossings, c.expectedHz, c.expectedHz * 0.05) << "rate " << c.rate << " key " << c.keyShift;
    }
}

}  // namespace
}  // namespace rb
