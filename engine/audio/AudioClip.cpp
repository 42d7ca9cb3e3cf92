/*
 * Holds a sound whose length is fixed at construction while its samples may come later. Data()
 * fills the samples on demand and ReleaseSamples() drops them again, which works only for clips
 * that have a synth to remake them.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>

namespace rb {

// The rate is raised to at least 1 because length() divides by it, and a negative count becomes 0.
AudioClip::AudioClip(std::string name, int sampleRate, int64_t sampleCount, Synth synth)
    : name_(std::move(name)), sampleRate_(std::max(1, sampleRate)), sampleCount_(std::max<int64_t>(0, sampleCount)),
      synth_(std::move(synth)) {}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, int sampleRate, Samples samples) {
    auto count = static_cast<int64_t>(samples.size());
    auto clip = std::make_shared<AudioClip>(std::move(name), sampleRate, count, nullptr);
    clip->data_ = std::make_shared<const Samples>(std::move(samples));
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::Silence(std::string name, double seconds, int sampleRate) {
    // Adding 0.5 rounds to the nearest sample: 0.0001 s at 22050 is 2.205, so 2 samples. Negative
    // seconds give an empty clip.
    auto count = static_cast<int64_t>(std::max(0.0, seconds) * sampleRate + 0.5);
    return std::make_shared<AudioClip>(std::move(name), sampleRate, count,
                                       [](int64_t n) { return Samples(static_cast<size_t>(n), 0.0f); });
}

std::shared_ptr<const AudioClip::Samples> AudioClip::Data() {
    if (!data_) {
        Samples s = synth_ ? synth_(sampleCount_) : Samples{};
        // The length was promised before synthesis; keep the promise whatever the synth returned.
        s.resize(static_cast<size_t>(sampleCount_), 0.0f);
        data_ = std::make_shared<const Samples>(std::move(s));
    }
    return data_;
}

bool AudioClip::ReleaseSamples() {
    // A use count above 1 means someone outside the clip still holds the samples, so dropping them
    // here would free nothing.
    if (!data_ || !synth_ || data_.use_count() > 1) return false;
    data_.reset();
    return true;
}

}  // namespace rb
