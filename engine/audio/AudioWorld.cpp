/*
 * Moves the tracked sources of one engine on, once before each frame, and hands the device a list
 * of the voices that should sound. Track adds a source when it starts, Tick drops it when Advance
 * returns false or the source is gone, and the destructor removes the hook because it captures
 * this.
 */
#include "engine/audio/AudioWorld.h"

#include <algorithm>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"

namespace rb {

AudioWorld::AudioWorld(Scene& scene) : engine_(scene.engine()) {
    hook_ = engine_.AddHook(FramePhase::BeforeFrame, [this] { Tick(); });
}

AudioWorld::~AudioWorld() { engine_.RemoveHook(hook_); }

void AudioWorld::Track(AudioSource* source) {
    // A restarted source may still be in the list; a second entry would advance it twice a frame.
    for (const auto& t : tracked_)
        if (t.Get() == source) return;
    tracked_.emplace_back(source);
}

void AudioWorld::Tick() {
    const TimeState& time = engine_.time();
    IAudioDevice& device = AudioSystem::Instance().device();
    AudioMixer& mixer = AudioSystem::Instance().mixer();
    std::vector<VoiceState> voices;
    // Sources tracked during the walk (a Play from a stopping source's callback) wait a frame.
    const size_t count = tracked_.size();
    for (size_t i = 0; i < count; ++i) {
        AudioSource* s = tracked_[i].Get();
        if (!s) continue;
        if (!s->Advance(time.unscaledDeltaTime, time.deltaTime)) {
            // Only cleared here, so the indexes stay valid; the erase after the loop removes it.
            tracked_[i] = nullptr;
            continue;
        }
        // A silent device needs no samples, so Data() is not called, though the source has already
        // advanced.
        if (device.IsSilent() || !s->playing_ || s->delay_ > 0) continue;
        VoiceState v;
        v.id = s->voiceId_;
        v.samples = s->playing_->Data();
        v.sampleRate = s->playing_->frequency();
        v.startPosition = s->position_;
        v.gain = std::clamp(s->volume, 0.0f, 1.0f) * mixer.EffectiveGain(s->outputAudioMixerGroup);
        v.rate = std::clamp(s->pitch, 0.0f, 3.0f);
        v.keyShift = mixer.EffectivePitchShift(s->outputAudioMixerGroup);
        v.loop = s->loop;
        v.paused = s->isPaused();
        s->voiceOnDevice_ = true;
        voices.push_back(std::move(v));
    }
    std::erase_if(tracked_, [](const WeakRef<AudioSource>& r) { return !r; });
    if (!voices.empty()) device.Update(voices);
}

}  // namespace rb
