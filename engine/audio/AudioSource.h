#pragma once
// A sound source on an object: one clip at a time, looping or not, with volume, pitch and an
// output group. Its playing state and position are kept here, advanced once per frame by real
// (unscaled) time, so they are exact whether or not a sound card renders them.
#include <cstdint>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace rb {

struct AudioMixerGroup;
class AudioWorld;

class AudioSource final : public Component {
public:
    AudioClipRef clip;
    bool loop = false;             // read every frame: clearing it lets the current pass finish
    float volume = 1.0f;           // 0..1
    float pitch = 1.0f;            // playback speed, 0..3
    bool playOnAwake = false;
    bool followsTimeScale = false; // true: advances by scaled time and holds while paused
    AudioMixerGroup* outputAudioMixerGroup = nullptr;  // null: Master; groups outlive sources

    ~AudioSource() override;
    void Awake() override;
    void OnDisable() override;     // a source whose object goes inactive stops
    void OnDestroy() override;

    // Starts the clip from its beginning (restarts a playing one). Ignored, with a debug line,
    // while the source's object is inactive or it is disabled.
    void Play();
    void PlayDelayed(float delaySeconds);
    void Stop();
    void Pause();
    void UnPause();

    // True from Play until the clip ends or Stop, including a delay before it starts;
    // false while paused.
    bool isPlaying() const { return state_ == State::Playing; }
    bool isPaused() const { return state_ == State::Paused; }
    double time() const { return position_; }  // s into the clip
    const AudioClipRef& playingClip() const { return playing_; }

private:
    friend class AudioWorld;
    enum class State { Stopped, Playing, Paused };
    // Returns false once the source no longer needs advancing.
    bool Advance(float unscaledSeconds, float scaledSeconds);
    void StopVoice();

    State state_ = State::Stopped;
    AudioClipRef playing_;
    double position_ = 0.0;  // s
    double delay_ = 0.0;     // s before the clip starts
    uint32_t voiceId_ = 0;
    bool voiceOnDevice_ = false;
};

}  // namespace rb
