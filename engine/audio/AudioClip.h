#pragma once
// A sound: mono float samples at a known rate. Its length is known before its samples exist, so
// a clip described in content can be timed exactly without ever being synthesised (silent runs).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace rb {

class AudioClip {
public:
    using Samples = std::vector<float>;
    using Synth = std::function<Samples(int64_t sampleCount)>;

    // synth must return exactly sampleCount samples; it runs on first use of the samples.
    AudioClip(std::string name, int sampleRate, int64_t sampleCount, Synth synth);
    static std::shared_ptr<AudioClip> FromSamples(std::string name, int sampleRate, Samples samples);
    // A clip of silence lasting seconds (tests, placeholders).
    static std::shared_ptr<AudioClip> Silence(std::string name, double seconds, int sampleRate = 22050);

    const std::string& name() const { return name_; }
    int frequency() const { return sampleRate_; }       // samples per second
    int64_t sampleCount() const { return sampleCount_; }
    double length() const { return static_cast<double>(sampleCount_) / sampleRate_; }  // s
    bool isSynthesized() const { return data_ != nullptr; }

    // Main thread only. Synthesises on the first call.
    std::shared_ptr<const Samples> Data();
    // Lets the samples go when nothing plays them and they can be made again (low memory);
    // the next Data() synthesises them anew. False when they are kept.
    bool ReleaseSamples();

private:
    std::string name_;
    int sampleRate_;
    int64_t sampleCount_;
    Synth synth_;
    std::shared_ptr<const Samples> data_;
};

using AudioClipRef = std::shared_ptr<AudioClip>;

}  // namespace rb
