#pragma once
// A sound source placed on a level object (an enemy, a switch, a platform). Its default clip is
// the one preset on its AudioSource.
#include "game/services/BaseAudio.h"

namespace rb {
class OperationRegistry;
}

namespace rb::game {

class SimpleAudio final : public BaseAudio {
public:
    bool autoPlay = false;
    bool loop = false;

    void Start() override;
    // Plays the clip currently on the source.
    void Play();
    // Replaces whatever the source was playing.
    void Play(AudioClipRef clip, bool isLoop);
    void SetLoop(bool isLoop);

    static void DeclareOperations(OperationRegistry& registry);
};

}  // namespace rb::game
