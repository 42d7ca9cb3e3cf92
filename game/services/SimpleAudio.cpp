/*
 * Controls the AudioSource of one object, by direct calls or by named operations, and does nothing
 * when source() yields none.
 */
#include "game/services/SimpleAudio.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/OperationRegistry.h"

namespace rb::game {

void SimpleAudio::Start() {
    if (AudioSource* s = source()) s->loop = loop;
    if (autoPlay) Play();
}

void SimpleAudio::Play() {
    if (AudioSource* s = source()) s->Play();
}

void SimpleAudio::Play(AudioClipRef clip, bool isLoop) {
    AudioSource* s = source();
    if (!s) return;
    s->loop = isLoop;
    s->clip = std::move(clip);
    s->Play();
}

void SimpleAudio::SetLoop(bool isLoop) {
    if (AudioSource* s = source()) s->loop = isLoop;
}

void SimpleAudio::DeclareOperations(OperationRegistry& registry) {
    // Play is overloaded, so the cast selects the version without arguments; the bare address
    // would be ambiguous.
    registry.Add<SimpleAudio>("Play", static_cast<void (SimpleAudio::*)()>(&SimpleAudio::Play));
    registry.Add<SimpleAudio>("Stop", &SimpleAudio::Stop);
    registry.Add<SimpleAudio, bool>("SetLoop", &SimpleAudio::SetLoop);
}

}  // namespace rb::game
