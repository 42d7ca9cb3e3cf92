#pragma once
// Named sound cues of the level scenes and the race: gameplay code calls a cue, never a clip.
#include <functional>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/InstanceSlot.h"
#include "engine/core/Object.h"

namespace rb {
class ClipLibrary;
}

namespace rb::game {

class SoundManager;

class SoundInGameManager final : public Component, public SingleInstance<SoundInGameManager> {
public:
    WeakRef<SoundManager> soundManager;  // unset: the scene's SoundManager::Instance()
    std::vector<AudioClipRef> bgm, bossFight, jumpClips;  // must not be empty
    AudioClipRef ballLanding, ballHurt, ballAttack, ballDie, ballExplode, ballCollectCoin, ballCollectStar,
        ballCollectHeart, ballCollectMagnet, ballTrySkin, ballInCheckPoint, ballRevive, ballWin, win, lose, spring,
        cageBreakSound, ballRescueSound, spinSound;

    void Awake() override;
    void OnDestroy() override;

    // Fills every clip field from the clips of the same name (jumpClips: "ballJump_0".., music:
    // "bgmLevel1", "bgmLevel2" and "bgmBoss"). Returns the names that were missing.
    std::vector<std::string> AssignClips(const ClipLibrary& library);

    void PlayBallJumpSound();
    void PlayBallLandingSound();
    void PlayBallDamagedSound();
    void PlayBallAttackSound();
    void PlayBallDieSound();
    void PlayBallExplode();
    void PlayBallCollectCoin();
    void PlayBallCollectStar();
    void PlayBallCollectHeart();
    void PlayBallCollectMagnet();
    void PlayBallTrySkin();
    void PlayBallInCheckPoint();
    void PlayBallRevive();
    void PlayBallWinSound();
    // Stop the music, then play the clip; complete runs when it ends.
    void PlayWinSound(std::function<void()> complete = {});
    void PlayLoseSound(std::function<void()> complete = {});
    void PlaySpringSound();
    void PlayCageBreakSound();
    void PlayRescueSound();
    void PlaySpinSound();  // a tick of the in-level bonus wheel
    void PlayBgmSound();
    void PlayBossFightSound();

private:
    SoundManager* Manager() const;
    void Play(const AudioClipRef& clip, std::function<void()> complete = {});
    void PlayEnding(const AudioClipRef& clip, std::function<void()> complete);

};

// A uniformly random element of clips; null when there is none (and a warning names the list).
AudioClipRef PickClip(const std::vector<AudioClipRef>& clips, const char* listName);

}  // namespace rb::game
