#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/VoiceMixer.h"

namespace rb {
namespace {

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
    EXPECT_EQ(nonZero, 20);
    EXPECT_EQ(mixer.VoiceCount(), 0u);  // finished voices leave
    mixer.Update(std::vector{Constant(4, 1000, 1.0f, 1000)});
    mixer.Stop(4);
    EXPECT_EQ(mixer.VoiceCount(), 0u);
}

}  // namespace
}  // namespace rb
