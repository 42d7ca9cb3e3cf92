/*
 * Drives the scene's music source: Awake claims the single instance, then silences and routes the
 * source, and Play hands its clip to the shared looping playback.
 */
#include "game/services/Bgm.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace rb::game {

void Bgm::Awake() {
    ClaimInstance();
    SilenceOnCreation();
    RouteTo("Bgm");
}

void Bgm::OnDestroy() {
    ReleaseInstance();
}

bool Bgm::IsPlaying() {
    AudioSource* s = source();
    return s && s->isPlaying();
}

// Compares only the assigned clip, so a paused track still matches, and after Stop a null clip
// does.
bool Bgm::IsPlayingClip(const AudioClipRef& clip) {
    AudioSource* s = source();
    return s && s->clip == clip;
}

void Bgm::Play(AudioClipRef clip) { PlayLoop(std::move(clip)); }

void Bgm::Stop() {
    if (AudioSource* s = source()) {
        s->Stop();
        s->clip = nullptr;
    }
}

}  // namespace rb::game
