#pragma once
// Shared behaviour of the game's sound players: one-shots that report their end, loops, pause
// and a stop that puts the player's object to sleep. Sits on an object with an AudioSource.
#include <functional>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace rb {
class AudioSource;
}

namespace rb::game {

class BaseAudio : public Component {
public:
    // Finds the source on the same object and keeps it from playing by itself.
    void Awake() override;

    // Plays clip once after delay seconds; complete runs when it has ended, then Stop().
    // A one-shot cut short by another PlayOnceShot on this player still reports its end.
    void PlayOnceShot(AudioClipRef clip, float delaySeconds, std::function<void()> complete);
    void PlayLoop(AudioClipRef clip);
    void Pause();
    void Resume();
    // Stops, clears the clip and deactivates the object (a pooled player goes back to its pool).
    virtual void Stop();

    AudioSource* source();

protected:
    void RouteTo(const char* groupName);
    void SilenceOnCreation();

private:
    Routine FinishRoutine(uint64_t shot);
    void EndShot();

    WeakRef<AudioSource> source_;
    RoutineHandle finish_;
    std::function<void()> complete_;
    uint64_t shot_ = 0;
};

}  // namespace rb::game
