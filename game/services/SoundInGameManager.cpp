/*
 * Turns named gameplay cues into clip playback. AssignClips fills the clip fields from a library;
 * after that an effect cue hands its field to Play, which passes it to the sound manager that
 * Manager finds. The music cues skip that path and start a random clip of their list directly on
 * the Bgm instance. The win and lose cues use both: they stop the music first and then go through
 * Play, carrying the caller's completion callback along.
 */
#include "game/services/SoundInGameManager.h"

#include <string>
#include <utility>

#include "engine/audio/ClipLibrary.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/services/Bgm.h"
#include "game/services/SoundManager.h"

namespace rb::game {

AudioClipRef PickClip(const std::vector<AudioClipRef>& clips, const char* listName) {
    if (clips.empty()) {
        Log::Warn(std::string("Sound: the list '") + listName + "' is empty; nothing plays");
        return nullptr;
    }
    // The index must stay below size(), so this relies on Range leaving out its upper bound: three
    // clips give Range(0, 3) and the indices 0, 1 and 2. The check above keeps an empty list from
    // being indexed at all.
    return clips[static_cast<size_t>(Random::Range(0, static_cast<int>(clips.size())))];
}

void SoundInGameManager::Awake() {
    ClaimInstance();
}

void SoundInGameManager::OnDestroy() {
    ReleaseInstance();
}

// Overwrites the clip fields even when the library lacks a name, so a second call keeps nothing
// from the first. A missing single clip leaves its field null, and the names come back in the
// order of the calls below.
std::vector<std::string> SoundInGameManager::AssignClips(const ClipLibrary& library) {
    std::vector<std::string> missing;
    auto one = [&](AudioClipRef& field, const char* name) {
        field = library.Find(name);
        if (!field) missing.emplace_back(name);
    };
    // A missing name is left out of the list instead of being stored as null, so PickClip cannot
    // draw a gap: without "ballJump_1", jumpClips holds two clips and the draw is between those
    // two.
    auto list = [&](std::vector<AudioClipRef>& field, std::initializer_list<const char*> names) {
        field.clear();
        for (const char* n : names) {
            if (auto c = library.Find(n)) field.push_back(std::move(c));
            else missing.emplace_back(n);
        }
    };
    list(jumpClips, {"ballJump_0", "ballJump_1", "ballJump_2"});
    list(bgm, {"bgmLevel1", "bgmLevel2"});
    list(bossFight, {"bgmBoss"});
    one(ballLanding, "ballLanding");
    one(ballHurt, "ballHurt");
    one(ballAttack, "ballAttack");
    one(ballDie, "ballDie");
    one(ballExplode, "ballExplode");
    one(ballCollectCoin, "ballCollectCoin");
    one(ballCollectStar, "ballCollectStar");
    one(ballCollectHeart, "ballCollectHeart");
    one(ballCollectMagnet, "ballCollectMagnet");
    one(ballTrySkin, "ballTrySkin");
    one(ballInCheckPoint, "ballInCheckPoint");
    one(ballRevive, "ballRevive");
    one(ballWin, "ballWin");
    one(win, "win");
    one(lose, "lose");
    one(spring, "spring");
    one(spinSound, "spinSound");
    one(cageBreakSound, "cageBreakSound");
    one(ballRescueSound, "ballRescueSound");
    return missing;
}

// The wired reference wins over the scene's instance. The lookup is repeated for each cue, so no
// raw pointer is kept that could outlive its manager.
SoundManager* SoundInGameManager::Manager() const {
    if (SoundManager* m = soundManager.Get()) return m;
    return SoundManager::Instance();
}

void SoundInGameManager::Play(const AudioClipRef& clip, std::function<void()> complete) {
    if (SoundManager* m = Manager())
        m->PlaySfx(clip, false, 0.0f, std::move(complete));
    else if (complete)
        complete();  // no sound in this scene; whoever waits for the end still goes on
}

// The music stops even when no sound manager is there to play the clip; Play then runs complete at
// once.
void SoundInGameManager::PlayEnding(const AudioClipRef& clip, std::function<void()> complete) {
    if (Bgm* music = Bgm::Instance()) music->Stop();
    Play(clip, std::move(complete));
}

void SoundInGameManager::PlayBallJumpSound() { Play(PickClip(jumpClips, "jumpClips")); }
void SoundInGameManager::PlayBallLandingSound() { Play(ballLanding); }
void SoundInGameManager::PlayBallDamagedSound() { Play(ballHurt); }
void SoundInGameManager::PlayBallAttackSound() { Play(ballAttack); }
void SoundInGameManager::PlayBallDieSound() { Play(ballDie); }
void SoundInGameManager::PlayBallExplode() { Play(ballExplode); }
void SoundInGameManager::PlayBallCollectCoin() { Play(ballCollectCoin); }
void SoundInGameManager::PlayBallCollectStar() { Play(ballCollectStar); }
void SoundInGameManager::PlayBallCollectHeart() { Play(ballCollectHeart); }
void SoundInGameManager::PlayBallCollectMagnet() { Play(ballCollectMagnet); }
void SoundInGameManager::PlayBallTrySkin() { Play(ballTrySkin); }
void SoundInGameManager::PlayBallInCheckPoint() { Play(ballInCheckPoint); }
void SoundInGameManager::PlayBallRevive() { Play(ballRevive); }
void SoundInGameManager::PlayBallWinSound() { Play(ballWin); }
void SoundInGameManager::PlayWinSound(std::function<void()> complete) { PlayEnding(win, std::move(complete)); }
void SoundInGameManager::PlayLoseSound(std::function<void()> complete) { PlayEnding(lose, std::move(complete)); }
void SoundInGameManager::PlaySpringSound() { Play(spring); }
void SoundInGameManager::PlaySpinSound() { Play(spinSound); }
void SoundInGameManager::PlayCageBreakSound() { Play(cageBreakSound); }
void SoundInGameManager::PlayRescueSound() { Play(ballRescueSound); }

void SoundInGameManager::PlayBgmSound() {
    // The clip is picked only once there is a music player, so a scene without one logs no warning
    // about an empty list. With an empty list Play is not called and the current music is left as
    // it is.
    if (Bgm* music = Bgm::Instance())
        if (auto clip = PickClip(bgm, "bgm")) music->Play(std::move(clip));
}

void SoundInGameManager::PlayBossFightSound() {
    if (Bgm* music = Bgm::Instance())
        if (auto clip = PickClip(bossFight, "bossFight")) music->Play(std::move(clip));
}

}  // namespace rb::game
