#pragma once
// One pooled effect player of the SoundManager; it returns to the pool by going inactive.
#include "game/services/BaseAudio.h"

namespace rb::game {

class Sfx final : public BaseAudio {
public:
    void Play(AudioClipRef clip, bool isLoop, float delaySeconds, std::function<void()> complete);
};

}  // namespace rb::game
