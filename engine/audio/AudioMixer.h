#pragma once
// Output groups and the parameters the game may set by name: "Bgm" and "Sfx" are group volumes
// in decibels, "pitchBend" the pitch shift of the group the race's song plays through.
// Groups form a tree under "Master"; a source's loudness is its volume times every group's gain
// on the way up.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rb {

struct AudioMixerGroup {
    std::string name;
    AudioMixerGroup* parent = nullptr;  // null for Master
    float volumeDb = 0.0f;              // dB, -80 is silence
    float pitchShift = 1.0f;            // key ratio, tempo unchanged
};

class AudioMixer {
public:
    static constexpr float kMinDecibels = -80.0f;
    static constexpr float kMaxDecibels = 20.0f;
    static constexpr float kMinPitchShift = 0.5f;
    static constexpr float kMaxPitchShift = 2.0f;

    // Master, with Bgm and Sfx under it and PitchBend under Sfx.
    AudioMixer();

    AudioMixerGroup* FindGroup(std::string_view name);
    AudioMixerGroup& master() { return *groups_.front(); }

    // Sets an exposed parameter; false (and a warning) for an unknown name or a value that is
    // not a number. Values are clamped to the parameter's range.
    bool SetFloat(std::string_view parameter, float value);
    std::optional<float> GetFloat(std::string_view parameter) const;

    // Linear gain of a group including its parents (null means Master).
    float EffectiveGain(const AudioMixerGroup* group) const;
    float EffectivePitchShift(const AudioMixerGroup* group) const;

    // Back to 0 dB everywhere and no pitch shift.
    void Reset();

    // 20 * log10(clamp(v, 0.0001, 1)): 1 is 0 dB, 0 is -80 dB.
    static float LinearToDecibels(float linear);
    // -80 dB and below are silence.
    static float DecibelsToLinear(float decibels);

private:
    struct Parameter {
        std::string name;
        AudioMixerGroup* group;
        bool isPitch;
    };
    const Parameter* FindParameter(std::string_view name) const;

    std::vector<std::unique_ptr<AudioMixerGroup>> groups_;
    std::vector<Parameter> parameters_;
};

}  // namespace rb
