/*
 * Keeps the playing state of one sound and moves its position on by frame time. PlayDelayed copies
 * the clip, takes a voice id and registers with the engine's AudioWorld, which calls Advance each
 * frame until it returns false. Pause and UnPause change only the state, while stopping,
 * restarting and tearing down go through StopVoice, so a voice the device was given is also ended
 * there.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/AudioWorld.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace rb {
namespace {
constexpr double kEndToleranceSeconds = 1e-6;  // float frame times must not cost a frame
constexpr float kMaxPitch = 3.0f;
}  // namespace

// A source torn down without OnDestroy (its engine ending) must not leave a voice sounding.
AudioSource::~AudioSource() { StopVoice(); }

void AudioSource::Awake() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { StopVoice(); }

void AudioSource::PlayDelayed(float delaySeconds) {
    if (!isActiveAndEnabled()) {
        Log::Debug("AudioSource on '" + (gameObject() ? gameObject()->name : std::string("?")) +
                   "' is inactive; Play ignored");
        return;
    }
    StopVoice();
    playing_ = clip;
    if (!playing_) {
        state_ = State::Stopped;
        return;
    }
    state_ = State::Playing;
    position_ = 0.0;
    delay_ = std::max(0.0f, delaySeconds);
    // A restart gets its own id, so the device can tell it from the voice just stopped.
    voiceId_ = AudioSystem::Instance().NextVoiceId();
    AudioWorld::Of(scene()->engine()).Track(this);
}

void AudioSource::Play() { PlayDelayed(0.0f); }

void AudioSource::Stop() {
    StopVoice();
    state_ = State::Stopped;
    position_ = 0.0;
    delay_ = 0.0;
    playing_ = nullptr;
}

void AudioSource::Pause() {
    if (state_ == State::Playing) state_ = State::Paused;
}

void AudioSource::UnPause() {
    if (state_ == State::Paused) state_ = State::Playing;
}

void AudioSource::StopVoice() {
    if (voiceOnDevice_) AudioSystem::Instance().device().StopVoice(voiceId_);
    voiceOnDevice_ = false;
}

bool AudioSource::Advance(float unscaledSeconds, float scaledSeconds) {
    if (state_ == State::Stopped) return false;
    // A paused source still returns true, so it stays tracked and keeps its position.
    if (state_ == State::Paused) return true;
    double dt = followsTimeScale ? scaledSeconds : unscaledSeconds;
    if (delay_ > 0) {
        delay_ -= dt;
        if (delay_ > kEndToleranceSeconds) return true;
        // With 0.010 s of delay left and a 0.016 s frame, the clip starts 0.006 s in.
        dt = -delay_;  // what is left of this frame after the delay
        delay_ = 0;
    }
    const double length = playing_ ? playing_->length() : 0.0;
    position_ += dt * std::clamp(pitch, 0.0f, kMaxPitch);
    if (position_ + kEndToleranceSeconds >= length) {
        if (loop && length > 0) {
            position_ = std::fmod(position_, length);
            // A remainder just short of the end counts as the end, so the next pass starts at 0.
            if (length - position_ <= kEndToleranceSeconds) position_ = 0.0;
        } else {
            Stop();
            return false;
        }
    }
    return true;
}

}  // namespace rb
