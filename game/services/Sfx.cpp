/*
 * Chooses between looping and one-shot playback; a looping clip ignores both the delay and the
 * completion callback.
 */
#include "game/services/Sfx.h"

namespace rb::game {

void Sfx::Play(AudioClipRef clip, bool isLoop, float delaySeconds, std::function<void()> complete) {
    if (isLoop)
        PlayLoop(std::move(clip));
    else
        PlayOnceShot(std::move(clip), delaySeconds, std::move(complete));
}

}  // namespace rb::game
