#pragma once
// The red-light/green-light race: the player's ball and the rivals run leftwards to the finish
// line while the doll shows green, and must stand still while it shows red; whoever still moves
// half a second into red is shot by a guard. The player moves only while holding the hold button
// (or Space, Right, a gamepad's A). A win pays by finishing rank and raises the race level,
// which speeds the song, shortens green and quickens the rivals. One per scene.
#include <array>
#include <functional>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/InstanceSlot.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/tween/Tween.h"

namespace rb {
class AudioSource;
struct AudioMixerGroup;
class SkeletonAnimation;
class Text;
class UiImage;
}  // namespace rb

namespace rb::game {

class BallAnimation;
class SquidPlayer;

class SquidGameController final : public Component, public SingleInstance<SquidGameController> {
public:
    enum class GameState { Playing = 0, Pause = 1, End = 2, None = 3 };

    // Bounds on outside values (the remote difficulty, the stored race level), so no phase lasts
    // zero or less and no pitch reaches zero.
    static constexpr int kMaxLevel = 10;
    static constexpr float kMaxDifficulty = 0.3f;
    static constexpr float kMinGreenSeconds = 1.0f;
    static constexpr float kMaxPitch = 2.0f;   // the pitch shifter's range ends at 1/2
    static constexpr float kGraceSeconds = 0.5f;
    static constexpr int kRacers = 11;         // the result counts the rivals and the player

    WeakRef<GameObject> holdToMove;   // the hold hint
    WeakRef<GameObject> holdButton;   // switched off until the rivals are ready
    WeakRef<GameObject> container;    // slides to local y 0 when the race starts
    WeakRef<UiImage> warningSprite;   // full screen; its alpha says red light
    WeakRef<Text> gameTimeCountText;
    WeakRef<UiImage> greenProgress;   // how much of the green phase has passed
    WeakRef<GameObject> pauseButton;
    WeakRef<Text> lightText;          // "GREEN LIGHT" / "RED LIGHT", so the rule reads at a glance
    float gameDuration = 60.0f;       // s
    float greenDuration = 4.0f;       // s, shrinks after every green
    float redDuration = 2.5f;         // s after the grace
    float ballMoveSpeed = 1.3f;       // units/s
    float ballRollSpeed = 12.0f;      // rolling rate factor, per second
    float difficultyDelta = 0.05f;    // base; the race level's difficulty is added at start
    std::string idle = "idle", redLight = "redLight", greenLight = "greenLight";
    WeakRef<SkeletonAnimation> animBoss, animStaff1, animStaff2;
    WeakRef<BallAnimation> ballAnim;
    std::array<WeakRef<GameObject>, 2> shotFx;
    WeakRef<GameObject> ballBloodFx;
    WeakRef<GameObject> start, end, ball, finishLine;
    EventList<> onRedLight, onGreenLight;
    std::vector<WeakRef<SquidPlayer>> listNPC;
    WeakRef<AudioSource> audio;
    AudioMixerGroup* pitchBend = nullptr;
    AudioClipRef greenLightSound, redLightSound;
    int playerRank = 0;  // rivals past the finish line so far
    // Where the race goes when it ends; unset: the menu, and this scene again for a fresh race.
    std::function<void()> loadMenu, reloadScene;
    GameState state = GameState::None;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void Pause();
    void Resume();
    void TouchMove(bool release);

    // Coins for a finish behind `rank - 1` rivals at race level `level`.
    static int32_t Payout(int rank, int level);
    // "mm:ss" of whole seconds, never below 00:00.
    static std::string FormatClock(float seconds);

    bool isHoldingMove() const { return _isHoldingMove; }
    int level() const { return _level; }
    int finalRank() const { return _finalRank; }
    float gameTimeCount() const { return _gameTimeCount; }
    bool paid() const { return _paid; }

private:
    Routine Opening();
    Routine CountTime(float duration, float delay, std::function<void(float)> onCounting, std::function<void()> callback);
    Routine WinRoutine();
    void GreenLight();
    void RedLight();
    void RedLightCheck();
    void KillBall();
    void Win();
    void Finish(bool watchedAd, int32_t coins);
    void LeaveToMenu();
    void LeaveToMenuAfterAd();
    void ShootWith(SkeletonAnimation* guard);
    void RollTurn(Transform& t) const;
    void SetPitch(float pitch);
    void SetWarningAlpha(float alpha);
    void StopBlink();
    void ShowLight(bool green);
    void ReadHoldKeys();
    void SetFiguresRunning(bool running);
    float BallX() const;

    bool _isHoldingMove = false;
    bool _keyHeld = false;
    float _gameTimeCount = 0;
    float _backUpPitchShift = 1.0f;
    int _level = 0;
    int _finalRank = 0;
    bool _paid = false;
    bool _blinking = false;
    Tween _blink, _ballMove;
};

}  // namespace rb::game
