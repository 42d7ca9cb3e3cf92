#include "game/services/BaseAudio.h"

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"

namespace rb::game {

void BaseAudio::Awake() {
    SilenceOnCreation();
    RouteTo("Sfx");
}

void BaseAudio::SilenceOnCreation() {
    // The source may have woken first and started by itself; the players decide when to play.
    AudioSource* s = source();
    if (!s || !s->playOnAwake) return;
    s->playOnAwake = false;
    s->Stop();
}

AudioSource* BaseAudio::source() {
    // The source may be added after this component; look again until it is found.
    if (!source_ && gameObject()) source_ = gameObject()->GetComponent<AudioSource>();
    return source_.Get();
}

void BaseAudio::RouteTo(const char* groupName) {
    AudioSource* s = source();
    if (s && !s->outputAudioMixerGroup) s->outputAudioMixerGroup = AudioSystem::Instance().mixer().FindGroup(groupName);
}

void BaseAudio::EndShot() {
    auto done = std::move(complete_);
    complete_ = nullptr;
    if (done) done();
}

void BaseAudio::PlayOnceShot(AudioClipRef clip, float delaySeconds, std::function<void()> complete) {
    AudioSource* s = source();
    if (finish_.IsRunning()) {
        StopRoutine(finish_);
        EndShot();
    }
    if (s) {
        s->clip = std::move(clip);
        s->loop = false;
        s->PlayDelayed(delaySeconds);
    }
    complete_ = std::move(complete);
    finish_ = StartRoutine(FinishRoutine(++shot_));
}

Routine BaseAudio::FinishRoutine(uint64_t shot) {
    // A paused one-shot has not ended: it waits for Resume instead of reporting its end.
    while (true) {
        AudioSource* s = source();
        if (!s || !(s->isPlaying() || s->isPaused())) break;
        co_await NextFrame{};
    }
    if (shot != shot_) co_return;
    EndShot();
    Stop();
}

void BaseAudio::PlayLoop(AudioClipRef clip) {
    AudioSource* s = source();
    if (!s) return;
    s->clip = std::move(clip);
    s->loop = true;
    s->Play();
}

void BaseAudio::Pause() {
    if (AudioSource* s = source()) s->Pause();
}

void BaseAudio::Resume() {
    if (AudioSource* s = source()) s->UnPause();
}

void BaseAudio::Stop() {
    if (AudioSource* s = source()) {
        s->Stop();
        s->clip = nullptr;
    }
    if (gameObject()) gameObject()->SetActive(false);
}

}  // namespace rb::game
