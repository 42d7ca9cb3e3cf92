/*
 * Keeps a small tree of mixer groups and the named parameters that adjust them. SetFloat writes a
 * clamped volume or pitch shift into one group, and the Effective functions combine a group's
 * value with those of its parents up to the root. Volumes are stored in decibels and turned into
 * linear gain only when asked for.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace rb {

AudioMixer::AudioMixer() {
    auto add = [this](const char* name, AudioMixerGroup* parent) {
        // Each group has its own allocation, so the pointers kept as parents and in parameters_
        // stay valid while the vector grows.
        groups_.push_back(std::make_unique<AudioMixerGroup>(AudioMixerGroup{name, parent}));
        return groups_.back().get();
    };
    // Master must be added first: the Effective functions take the front group when they are given
    // null.
    AudioMixerGroup* masterGroup = add("Master", nullptr);
    AudioMixerGroup* bgm = add("Bgm", masterGroup);
    AudioMixerGroup* sfx = add("Sfx", masterGroup);
    AudioMixerGroup* bend = add("PitchBend", sfx);
    parameters_ = {{"Bgm", bgm, false}, {"Sfx", sfx, false}, {"pitchBend", bend, true}};
}

AudioMixerGroup* AudioMixer::FindGroup(std::string_view name) {
    for (auto& g : groups_)
        if (g->name == name) return g.get();
    return nullptr;
}

const AudioMixer::Parameter* AudioMixer::FindParameter(std::string_view name) const {
    for (const auto& p : parameters_)
        if (p.name == name) return &p;
    return nullptr;
}

bool AudioMixer::SetFloat(std::string_view parameter, float value) {
    const Parameter* p = FindParameter(parameter);
    if (!p) {
        Log::Warn("AudioMixer: no exposed parameter named '" + std::string(parameter) + "'");
        return false;
    }
    // Checked before the clamp, which would let NaN through into the group and from there into
    // every gain or shift derived from it.
    if (!std::isfinite(value)) {
        Log::Warn("AudioMixer: '" + std::string(parameter) + "' ignores a value that is not a number");
        return false;
    }
    if (p->isPitch)
        p->group->pitchShift = std::clamp(value, kMinPitchShift, kMaxPitchShift);
    else
        p->group->volumeDb = std::clamp(value, kMinDecibels, kMaxDecibels);
    return true;
}

std::optional<float> AudioMixer::GetFloat(std::string_view parameter) const {
    const Parameter* p = FindParameter(parameter);
    if (!p) return std::nullopt;
    return p->isPitch ? p->group->pitchShift : p->group->volumeDb;
}

float AudioMixer::EffectiveGain(const AudioMixerGroup* group) const {
    if (!group) group = groups_.front().get();
    float gain = 1.0f;
    // Linear gains multiply along the chain: with Sfx at -20 dB and the others at 0, PitchBend
    // yields 1 * 0.1 * 1 = 0.1. One group at the minimum silences all groups below it.
    for (const AudioMixerGroup* g = group; g; g = g->parent) gain *= DecibelsToLinear(g->volumeDb);
    return gain;
}

float AudioMixer::EffectivePitchShift(const AudioMixerGroup* group) const {
    if (!group) group = groups_.front().get();
    float shift = 1.0f;
    for (const AudioMixerGroup* g = group; g; g = g->parent) shift *= g->pitchShift;
    return shift;
}

void AudioMixer::Reset() {
    // Covers Master too, which no exposed parameter reaches.
    for (auto& g : groups_) {
        g->volumeDb = 0.0f;
        g->pitchShift = 1.0f;
    }
}

float AudioMixer::LinearToDecibels(float linear) {
    // The floor keeps log10 away from zero: 0 gives -80 dB, 0.5 about -6 dB, and anything above 1
    // is capped at 0 dB.
    if (!(linear >= 0.0001f)) linear = 0.0001f;  // also catches NaN
    return 20.0f * std::log10(std::min(linear, 1.0f));
}

float AudioMixer::DecibelsToLinear(float decibels) {
    // The bottom of the range means true silence, not the tiny gain the formula would give.
    if (decibels <= kMinDecibels) return 0.0f;
    return std::pow(10.0f, decibels / 20.0f);
}

}  // namespace rb
