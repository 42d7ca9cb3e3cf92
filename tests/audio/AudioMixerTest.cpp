/*
 * Checks the volume arithmetic of the mixer: linear volume to decibels and back, setting
 * parameters by name, and the gain a group ends up with. The scale runs from 0 dB, full volume,
 * down to -80 dB, which counts as silence. Each test that needs a mixer makes its own, so settings
 * don't carry over.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Log.h"

namespace rb {
namespace {

TEST(AudioMixer, LinearVolumeToDecibels) {
    struct Case {
        float linear;
        float decibels;
    };
    // Inside the range the value is 20 * log10(linear), so 0.5 gives -6.0206. Anything above 1 is
    // held at 0 dB, while zero, negatives and NaN go to the floor of -80.
    const Case cases[] = {
        {1.0f, 0.0f},      {0.0f, -80.0f},    {0.5f, -6.0206f}, {0.1f, -20.0f},
        {0.0001f, -80.0f}, {2.0f, 0.0f},      {-1.0f, -80.0f},  {std::numeric_limits<float>::quiet_NaN(), -80.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(AudioMixer::LinearToDecibels(c.linear), c.decibels, 1e-3) << "linear " << c.linear;
}

TEST(AudioMixer, DecibelsBackToGain) {
    EXPECT_FLOAT_EQ(AudioMixer::DecibelsToLinear(0.0f), 1.0f);
    EXPECT_FLOAT_EQ(AudioMixer::DecibelsToLinear(-80.0f), 0.0f);  // off must be silent, not 1e-4
    EXPECT_NEAR(AudioMixer::DecibelsToLinear(-20.0f), 0.1f, 1e-6);
}

TEST(AudioMixer, ExposedParametersAreClampedAndUnknownOnesRefused) {
    AudioMixer mixer;
    ScopedLogCapture log;
    EXPECT_TRUE(mixer.SetFloat("Bgm", -200.0f));
    EXPECT_EQ(mixer.GetFloat("Bgm"), -80.0f);
    EXPECT_TRUE(mixer.SetFloat("pitchBend", 10.0f));
    EXPECT_EQ(mixer.GetFloat("pitchBend"), AudioMixer::kMaxPitchShift);
    EXPECT_FALSE(mixer.SetFloat("Music", 0.0f));
    EXPECT_FALSE(mixer.GetFloat("Music").has_value());
    EXPECT_TRUE(log.Contains("no exposed parameter named 'Music'"));
    EXPECT_FALSE(mixer.SetFloat("Sfx", std::nanf("")));
    // The refused NaN left the starting value of 0 dB in place.
    EXPECT_EQ(mixer.GetFloat("Sfx"), 0.0f);
}

TEST(AudioMixer, GroupGainIncludesParents) {
    AudioMixer mixer;
    AudioMixerGroup* bend = mixer.FindGroup("PitchBend");
    ASSERT_NE(bend, nullptr);
    EXPECT_FLOAT_EQ(mixer.EffectiveGain(bend), 1.0f);
    mixer.SetFloat("Sfx", -80.0f);  // turning effects off silences the race's song too
    // The group's own setting is untouched; the zero comes from Sfx above it. Bgm lies outside
    // that branch and keeps its full gain.
    EXPECT_FLOAT_EQ(mixer.EffectiveGain(bend), 0.0f);
    EXPECT_FLOAT_EQ(mixer.EffectiveGain(mixer.FindGroup("Bgm")), 1.0f);
    mixer.SetFloat("Bgm", -20.0f);
    EXPECT_NEAR(mixer.EffectiveGain(mixer.FindGroup("Bgm")), 0.1f, 1e-6);
    mixer.Reset();
    EXPECT_FLOAT_EQ(mixer.EffectiveGain(bend), 1.0f);
}

}  // namespace
}  // namespace rb
