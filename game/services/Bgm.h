#pragma once
// The music player of a scene: always loops, routed to the "Bgm" group. The newest one wins.
#include "engine/core/InstanceSlot.h"
#include "game/services/BaseAudio.h"

namespace rb::game {

class Bgm final : public BaseAudio, public SingleInstance<Bgm> {
public:
    void Awake() override;
    void OnDestroy() override;

    bool IsPlaying();
    bool IsPlayingClip(const AudioClipRef& clip);
    void Play(AudioClipRef clip);
    // Stops and clears the clip but keeps the object active, unlike other players.
    void Stop() override;

};

}  // namespace rb::game
