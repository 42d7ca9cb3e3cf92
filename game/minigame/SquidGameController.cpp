/*
 * Runs a red-light, green-light race between the player's ball and its rivals. Opening sets the
 * scene and waits for the roll-in and the first hold; then GreenLight and RedLight start each
 * other in turn through the end callback of CountTime. Meanwhile Update moves the ball towards
 * smaller x, tests the finish and runs the clock. The shared `state` gates them: counts and clock
 * advance only in Playing, and KillBall or Win sets End, which nothing here leaves. Win leads
 * through WinRoutine to Finish, which pays and returns to the menu.
 */
#include "game/minigame/SquidGameController.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/ball/BallAnimation.h"
#include "game/data/CatalogueStore.h"
#include "game/data/GameDataManager.h"
#include "game/data/SceneLoader.h"
#include "game/level/PopupInGameController.h"
#include "game/minigame/SquidPlayer.h"
#include "game/services/AdManager.h"
#include "game/services/SoundInGameManager.h"
#include "game/services/SoundManager.h"

namespace rb::game {

namespace {

constexpr float kWarningAlpha = 50.0f / 255.0f;
constexpr float kBlinkSeconds = 0.3f;
constexpr float kBlinkFrom = 2.0f / 3.0f;  // share of green after which the warning blinks
constexpr float kContainerSeconds = 1.0f;
constexpr float kWinWaitSeconds = 2.0f;
constexpr float kRollInMin = 1.0f, kRollInMax = 2.0f;  // units behind the start mark
const Color kGreen = Color::FromRGBA8(80, 220, 90);
const Color kRed = Color::FromRGBA8(235, 60, 50);

void SetShown(const WeakRef<GameObject>& go, bool shown) {
    if (GameObject* g = go.Get()) g->SetActive(shown);
}

void Replay(const WeakRef<GameObject>& fx) {
    // A burst plays each time its object is shown.
    if (GameObject* g = fx.Get()) {
        g->SetActive(false);
        g->SetActive(true);
    }
}

}  // namespace

// Rank 1 at level 0 pays 2500 - 500 = 2000, and rank 3 at level 10 pays 2500 + 1000 - 1500 = 2000.
// Other ranks get a flat 500, whatever the level.
int32_t SquidGameController::Payout(int rank, int level) {
    level = std::clamp(level, 0, kMaxLevel);
    if (rank >= 1 && rank <= 3) return 2500 + 100 * level - 500 * rank;
    return 500;
}

std::string SquidGameController::FormatClock(float seconds) {
    // Written as a negated test so that NaN, too, becomes 0.
    if (!(seconds > 0)) seconds = 0;
    // 5999 seconds is 99:59, the most that two digits of minutes can show. Fractions are cut off,
    // so 75.9 gives 01:15.
    const int whole = static_cast<int>(std::min(seconds, 5999.0f));
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d:%02d", whole / 60, whole % 60);
    return buf;
}

void SquidGameController::Awake() { ClaimInstance(); }

void SquidGameController::OnDestroy() {
    StopAllRoutines();
    _blink.Kill();
    _ballMove.Kill();
    // The mixer is shared with the rest of the game, so the value read in Start goes back when the
    // race is torn down.
    AudioSystem::Instance().mixer().SetFloat("pitchBend", _backUpPitchShift);
}

void SquidGameController::Start() {
    // Here rather than on creation: the scene sets the source and the group after adding us.
    if (AudioSource* a = audio.Get()) {
        a->outputAudioMixerGroup = pitchBend;
        a->clip = greenLightSound;
    }
    // Has to be read before the first SetPitch, which overwrites this mixer value.
    _backUpPitchShift = AudioSystem::Instance().mixer().GetFloat("pitchBend").value_or(1.0f);
    GameDataManager* data = GameDataManager::Instance();
    _level = std::clamp(data ? data->GetSquidGameLevel() : 0, 0, kMaxLevel);
    const float extra = data ? data->GetSquidLevelDifficulty() : 0.0f;
    // A value that is not finite counts as no extra difficulty; std::clamp would let NaN through
    // into every later pitch and duration.
    difficultyDelta = std::clamp(difficultyDelta + (std::isfinite(extra) ? extra : 0.0f), 0.0f, kMaxDifficulty);
    StartRoutine(Opening());
}

void SquidGameController::RollTurn(Transform& t) const {
    // The cap limits the turn to 10 degrees a frame, however long the frame was. At a
    // ballRollSpeed of 20, a frame of 0.02 s gives a step of 0.4 and a turn of 4 degrees.
    const float step = std::min(1.0f, ballRollSpeed * Time::deltaTime());
    Vector3 e = t.LocalEulerAngles();
    t.SetLocalEulerAngles({e.x, e.y, e.z + 10.0f * step});
}

float SquidGameController::BallX() const {
    const GameObject* b = ball.Get();
    return b ? b->transform().Position().x : 0.0f;
}

// Speeds the music up while the mixer bends its pitch back by the inverse: a pitch of 1.25 sets
// the mixer to 0.8. The clamp keeps the source's pitch above zero, so the division holds.
void SquidGameController::SetPitch(float pitch) {
    pitch = std::clamp(pitch, 1.0f / kMaxPitch, kMaxPitch);
    if (AudioSource* a = audio.Get()) a->pitch = pitch;
    AudioSystem::Instance().mixer().SetFloat("pitchBend", 1.0f / pitch);
}

void SquidGameController::SetWarningAlpha(float alpha) {
    if (UiImage* w = warningSprite.Get()) w->SetAlpha(alpha);
}

void SquidGameController::StopBlink() {
    _blink.Kill();
    _blinking = false;
}

void SquidGameController::ShowLight(bool green) {
    if (Text* t = lightText.Get()) {
        t->SetText(green ? "GREEN LIGHT - GO!" : "RED LIGHT - STOP!");
        t->color = green ? kGreen : kRed;
    }
}

// A routine in three stages: it places and dresses everyone, waits until all have rolled in, then
// waits for the first hold. Only then does the race count as Playing and the first light start.
Routine SquidGameController::Opening() {
    if (UiImage* p = greenProgress.Get()) p->SetFillAmount(0);
    if (Text* t = gameTimeCountText.Get()) t->SetText(FormatClock(gameDuration));
    if (SkeletonAnimation* boss = animBoss.Get()) boss->SetAnimation(0, idle, true);
    SetShown(holdButton, false);
    SetShown(holdToMove, false);

    for (int i = 0; i < 2; ++i) {
        SkeletonAnimation* guard = (i == 0 ? animStaff1 : animStaff2).Get();
        if (!guard || !guard->state()) continue;
        WeakRef<SquidGameController> self(this);
        // The shot effect is tied to the animation's "fire" event, not to the start of the attack.
        // The index is captured by value because the loop variable is gone by then, and the
        // controller weakly because the guard may outlive it.
        guard->state()->onEvent.Add([self, i](TrackEntry&, const AnimationEvent& e) {
            if (SquidGameController* c = self.Get(); c && e.Name() == "fire") Replay(c->shotFx[static_cast<size_t>(i)]);
        });
    }

    GameDataManager* data = GameDataManager::Instance();
    if (BallAnimation* a = ballAnim.Get()) {
        a->SetSkin(data ? data->GetCurrentSkin() : std::string("classic"));
        a->gameObject()->SetActive(true);
    }
    if (GameObject* b = ball.Get(); b && start.Get()) {
        const Vector3 s = start.Get()->transform().Position();
        // The ball starts 1 to 2 units to the right of the mark and rolls left onto it; the whole
        // race runs towards smaller x.
        b->transform().SetPosition({s.x + Random::Range(kRollInMin, kRollInMax), s.y, b->transform().Position().z});
        WeakRef<SquidGameController> self(this);
        // Speed-based, so the third argument is units per second: the roll-in takes longer the
        // further out the ball was placed.
        _ballMove = Tweens::MoveX(b->transform(), s.x, ballMoveSpeed)
                        .SetSpeedBased()
                        .SetEase(Ease::Linear)
                        .SetTarget(*b)
                        .OnUpdate([self] {
                            SquidGameController* c = self.Get();
                            if (c && c->ballAnim.Get()) c->RollTurn(c->ballAnim.Get()->transform());
                        });
    }

    // Rivals wear the other skins, shuffled; with more rivals than skins the list wraps.
    std::vector<std::string> skins = CatalogueStore::Default().skins().GetAllSkinName();
    std::erase(skins, std::string("Base"));
    // Shuffles from the back, swapping the last unsettled entry with a randomly drawn one, so
    // neighbouring rivals get different skins as long as the names differ.
    for (size_t i = skins.size(); i > 1; --i) std::swap(skins[i - 1], skins[static_cast<size_t>(Random::Range(0, static_cast<int>(i)))]);
    const float finishX = finishLine.Get() ? finishLine.Get()->transform().Position().x : 0.0f;
    for (size_t i = 0; i < listNPC.size(); ++i) {
        SquidPlayer* rival = listNPC[i].Get();
        if (!rival) continue;
        // The empty test also keeps the modulo from dividing by zero.
        const std::string skin = skins.empty() ? std::string("classic") : skins[i % skins.size()];
        rival->Init(this, skin, finishX, difficultyDelta);
    }

    {
        // The player's own roll-in too: its tween would fight the first hold.
        WaitUntil ready([this] {
            if (_ballMove.IsActive()) return false;
            // Empty slots in the list do not hold up the start; only a living rival that is not
            // ready does.
            for (const auto& r : listNPC)
                if (const SquidPlayer* p = r.Get(); p && !p->isReady) return false;
            return true;
        });
        co_await ready;
    }
    SetShown(holdToMove, true);
    SetShown(holdButton, true);
    {
        // A hold that began during the roll-in counts as well, since TouchMove records holds in
        // any state but End.
        WaitUntil held([this] { return _isHoldingMove; });
        co_await held;
    }
    // Must be set before GreenLight, because CountTime lets no time pass in any other state.
    state = GameState::Playing;
    SetShown(holdToMove, false);
    if (GameObject* c = container.Get()) Tweens::LocalMoveY(c->transform(), 0, kContainerSeconds).SetEase(Ease::Linear);
    // Level 10 plays the music at 1.1 times its pitch and cuts a green of 4 s to 3.6 s, subject to
    // the kMinGreenSeconds floor. Level 0 keeps the scene's own values.
    if (_level != 0) {
        const float pitch = audio.Get() ? audio.Get()->pitch : 1.0f;
        SetPitch(pitch * (1.0f + static_cast<float>(_level) / 100.0f));
        greenDuration = std::max(kMinGreenSeconds, greenDuration * (1.0f - static_cast<float>(_level) / 100.0f));
    }
    GreenLight();
}

// Waits out `delay`, then hands the running total to onCounting on each played frame until
// `duration` is reached. The callback also runs when the count breaks off because the race ended,
// so callbacks have to test for End themselves. A count cancelled by StopAllRoutines does not
// reach its callback.
Routine SquidGameController::CountTime(float duration, float delay, std::function<void(float)> onCounting,
                                       std::function<void()> callback) {
    // Counts only while the race is played: a pause holds the delay and the count alike.
    float waited = 0;
    float counted = 0;
    for (;;) {
        if (state == GameState::End) break;
        if (waited >= delay && counted >= duration) break;
        co_await NextFrame{};
        if (state != GameState::Playing) continue;
        const float dt = Time::deltaTime();
        if (waited < delay) {
            // The frame that completes the delay does not count towards the duration: with a delay
            // of 0.5 and frames of 0.2, three frames are waited and the count starts from 0 on the
            // fourth.
            waited += dt;
            continue;
        }
        counted += dt;
        if (onCounting) onCounting(counted);
    }
    if (callback) callback();
}

// Starts a green phase. Listeners of onGreenLight hear of it when the doll has finished turning,
// or at once if there is no doll or animation to wait for; the green count itself starts
// immediately.
void SquidGameController::GreenLight() {
    if (SkeletonAnimation* boss = animBoss.Get()) {
        auto entry = boss->SetAnimation(0, greenLight, false);
        WeakRef<SquidGameController> self(this);
        if (entry && !entry->IsEmpty())
            entry->onComplete.Add([self](TrackEntry&) {
                if (SquidGameController* c = self.Get(); c && c->state != GameState::End) c->onGreenLight.Invoke();
            });
        else
            onGreenLight.Invoke();
    } else {
        onGreenLight.Invoke();
    }
    if (BallAnimation* a = ballAnim.Get()) {
        a->PauseAnim(true);
        a->PlayMix();
    }
    SetWarningAlpha(0);
    // Must come before the StartRoutine below, which it would otherwise cancel. The routine that
    // called this, Opening or the red count, has nothing left to do after the call.
    StopAllRoutines();
    StopBlink();
    ShowLight(true);
    Log::Debug("race: green light for " + std::to_string(greenDuration) + " s at frame " + std::to_string(Time::frameCount()));
    if (AudioSource* a = audio.Get()) a->Play();

    // The count's lambdas may hold a bare `this`, because OnDestroy stops the routines. Animation
    // and tween callbacks elsewhere use weak references instead.
    StartRoutine(CountTime(
        greenDuration, 0,
        [this](float t) {
            if (UiImage* p = greenProgress.Get()) p->SetFillAmount(t / greenDuration);
            // With a green of 3 s the blinking starts at 2 s. The flag makes sure that the endless
            // tween is created once per green, not on every later frame.
            if (!_blinking && t / greenDuration >= kBlinkFrom) {
                _blinking = true;
                if (UiImage* w = warningSprite.Get()) {
                    WeakRef<UiImage> image(w);
                    _blink = Tweens::To<float>([image] { return image.Get() ? image.Get()->color.a : 0.0f; },
                                               [image](float a) {
                                                   if (UiImage* i = image.Get()) i->SetAlpha(a);
                                               },
                                               kWarningAlpha, kBlinkSeconds)
                                 .SetEase(Ease::InOutSine)
                                 .SetLoops(kEndlessLoops, LoopType::Yoyo)
                                 .SetTarget(*w);
                }
            }
        },
        [this] {
            if (state == GameState::End) return;
            // The blink has to end before RedLight sets its steady alpha, or the tween would go on
            // overwriting it.
            StopBlink();
            const float pitch = audio.Get() ? audio.Get()->pitch : 1.0f;
            // Each round gets faster. With a difficultyDelta of 0.1, a green of 3 s is followed by
            // 2.7 s and then 2.43 s, down to the floor, while the pitch grows by a tenth each
            // time. Changing greenDuration only here, after the count, keeps the progress fraction
            // consistent within one green.
            SetPitch(pitch * (1.0f + difficultyDelta));
            greenDuration = std::max(kMinGreenSeconds, greenDuration - greenDuration * difficultyDelta);
            RedLight();
        }));
}

// Starts a red phase that lasts kGraceSeconds plus redDuration. Movement during the grace time
// goes unpunished, because the check runs only from the counted part.
void SquidGameController::RedLight() {
    if (SoundManager* s = SoundManager::Instance()) s->PlaySfx(redLightSound);
    if (SkeletonAnimation* boss = animBoss.Get()) {
        auto entry = boss->SetAnimation(0, redLight, false);
        WeakRef<SquidGameController> self(this);
        if (entry && !entry->IsEmpty())
            entry->onComplete.Add([self](TrackEntry&) {
                if (SquidGameController* c = self.Get(); c && c->state != GameState::End) c->onRedLight.Invoke();
            });
        else
            onRedLight.Invoke();
    } else {
        onRedLight.Invoke();
    }
    SetWarningAlpha(kWarningAlpha);
    StopAllRoutines();
    ShowLight(false);
    Log::Debug("race: red light at frame " + std::to_string(Time::frameCount()));
    StartRoutine(CountTime(
        redDuration, kGraceSeconds, [this](float) { RedLightCheck(); },
        [this] {
            if (state == GameState::End) return;
            if (SoundManager* s = SoundManager::Instance()) s->PlaySfx(redLightSound);
            GreenLight();
        }));
}

// Runs on every counted frame of a red light, so starting to move late in the phase is caught as
// well.
void SquidGameController::RedLightCheck() {
    if (state == GameState::End) return;
    for (const auto& r : listNPC) {
        SquidPlayer* rival = r.Get();
        if (!rival || rival->isWin || !rival->isMoving) continue;
        ShootWith((Random::Value() < 0.5f ? animStaff1 : animStaff2).Get());
        rival->Kill();
    }
    // The player is judged last, because KillBall ends the race. A ball already past the line is
    // spared: its x is smaller than the finish, and Update turns that into a win.
    if (_isHoldingMove && BallX() >= (finishLine.Get() ? finishLine.Get()->transform().Position().x : 0.0f)) KillBall();
}

// Plays a guard's attack; the "fire" event hooked up in Opening shows the shot during it. On
// completion the effect is hidden and the guard returns to its idle loop.
void SquidGameController::ShootWith(SkeletonAnimation* guard) {
    if (!guard) return;
    const int fx = guard == animStaff1.Get() ? 0 : 1;
    auto entry = guard->SetAnimation(0, "attack", false);
    if (!entry || entry->IsEmpty()) {
        Replay(shotFx[static_cast<size_t>(fx)]);  // no animation to fire from: the shot still shows
        return;
    }
    WeakRef<SquidGameController> self(this);
    WeakRef<SkeletonAnimation> g(guard);
    entry->onComplete.Add([self, g, fx](TrackEntry&) {
        SquidGameController* c = self.Get();
        if (c) SetShown(c->shotFx[static_cast<size_t>(fx)], false);
        if (SkeletonAnimation* s = g.Get()) s->SetAnimation(0, "idle", true);
    });
}

void SquidGameController::ReadHoldKeys() {
    // Space (or Up, or a gamepad's A) and Right hold the ball on, as the hold button does.
    const bool held = Input::GetAction(Action::Jump).held || Input::GetAction(Action::Right).held;
    // Acts only when the key state changes. Passing it on every frame would let released keys
    // cancel a hold made with the on-screen button.
    if (held != _keyHeld) {
        _keyHeld = held;
        TouchMove(!held);
    }
}

// Takes true for letting go and false for pressing. Input after the end is ignored, so the cleared
// hold stays cleared.
void SquidGameController::TouchMove(bool release) {
    if (state == GameState::End) return;
    _isHoldingMove = !release;
}

void SquidGameController::Update() {
    // Read before the state test, since Opening waits for the first hold while the race is not yet
    // Playing.
    ReadHoldKeys();
    if (state != GameState::Playing) return;
    if (Input::GetAction(Action::Pause).pressed)
        if (PopupInGameController* hub = PopupInGameController::Instance()) hub->OpenPopupPause();
    _finalRank = playerRank;
    const float finishX = finishLine.Get() ? finishLine.Get()->transform().Position().x : 0.0f;
    // Tested before the clock, so a ball that crosses the line in the frame the time runs out
    // still wins.
    if (BallX() <= finishX) {
        // playerRank is the number of places already taken: at 2, the ball comes third and the
        // counter moves on to 3.
        _finalRank = playerRank + 1;
        ++playerRank;
        Win();
        return;
    }
    const float dt = Time::deltaTime();
    // The frame that uses up the time may overshoot, which FormatClock shows as 00:00. The ball is
    // shot on the next played frame if it has not finished.
    if (_gameTimeCount < gameDuration) {
        _gameTimeCount += dt;
        if (Text* t = gameTimeCountText.Get()) t->SetText(FormatClock(gameDuration - _gameTimeCount));
    } else {
        KillBall();
        return;
    }
    BallAnimation* a = ballAnim.Get();
    GameObject* b = ball.Get();
    const float endX = end.Get() ? end.Get()->transform().Position().x : finishX;
    if (_isHoldingMove && b && b->transform().Position().x >= endX) {
        if (a) a->PauseAnim(true);
        Vector3 p = b->transform().Position();
        // Movement goes left, so std::max stops the ball exactly at the end mark instead of
        // letting a long frame carry it past.
        b->transform().SetPosition({std::max(endX, p.x - ballMoveSpeed * dt), p.y, p.z});
        if (a) RollTurn(a->transform());
    } else if (a) {
        a->PauseAnim(false);
    }
}

// Ends the race as lost, whether a red light or the clock caught the player. Stopping the routines
// first means that no further light change or check follows. The popup comes only after the death
// animation reports back, or at once without a ball animation.
void SquidGameController::KillBall() {
    Log::Debug("race: the player is shot at frame " + std::to_string(Time::frameCount()));
    StopAllRoutines();
    StopBlink();
    ShootWith((Random::Value() < 0.5f ? animStaff1 : animStaff2).Get());
    state = GameState::End;
    _isHoldingMove = false;
    SetShown(pauseButton, false);
    Replay(ballBloodFx);
    BallAnimation* a = ballAnim.Get();
    WeakRef<SquidGameController> self(this);
    auto lost = [self] {
        SquidGameController* c = self.Get();
        if (!c) return;
        PopupInGameController* hub = PopupInGameController::Instance();
        GameDataManager* data = GameDataManager::Instance();
        const std::string skin = data ? data->GetCurrentSkin() : std::string("classic");
        // Serves both a declined revive and a scene without a popup hub: the lose sound first, if
        // there is a sound manager, then the menu.
        auto leave = [self] {
            auto toMenu = [self] {
                if (SquidGameController* r = self.Get()) r->LeaveToMenuAfterAd();
            };
            if (SoundInGameManager* sound = SoundInGameManager::Instance()) sound->PlayLoseSound(toMenu);
            else toMenu();
        };
        if (!hub) {
            leave();
            return;
        }
        hub->OpenPopupRevive(
            [self] {
                SquidGameController* r = self.Get();
                if (r && r->reloadScene) r->reloadScene();
                else SceneLoader::ReloadScene();
            },
            leave, skin);
    };
    if (a) {
        a->PauseAnim(true);
        a->PlayDie(DamageType::Object, lost);
    } else {
        lost();
    }
}

void SquidGameController::Win() {
    Log::Debug("race: the player finishes " + std::to_string(_finalRank) + " at frame " + std::to_string(Time::frameCount()));
    // Has to come before WinRoutine is started, which it would otherwise cancel. It also ends the
    // light count, so no red light can catch a ball that has finished.
    StopAllRoutines();
    state = GameState::End;
    _isHoldingMove = false;
    SetShown(pauseButton, false);
    // Update no longer moves the ball after End, so a tween carries it from the line to the end
    // mark. Any earlier move is killed first, as both would write its x.
    if (GameObject* b = ball.Get(); b && end.Get()) {
        _ballMove.Kill();
        WeakRef<SquidGameController> self(this);
        _ballMove = Tweens::MoveX(b->transform(), end.Get()->transform().Position().x, ballMoveSpeed)
                        .SetSpeedBased()
                        .SetEase(Ease::Linear)
                        .SetTarget(*b)
                        .OnUpdate([self] {
                            SquidGameController* c = self.Get();
                            if (c && c->ballAnim.Get()) c->RollTurn(c->ballAnim.Get()->transform());
                        });
    }
    if (BallAnimation* a = ballAnim.Get()) a->PauseAnim(true);
    StartRoutine(WinRoutine());
}

// Lets the ball roll out for two scaled seconds, then celebrates. The result popup waits for the
// win sound to finish, or opens at once without a sound manager.
Routine SquidGameController::WinRoutine() {
    co_await WaitForSeconds(kWinWaitSeconds);
    if (BallAnimation* a = ballAnim.Get()) a->PlaySmile();
    if (AudioSource* a = audio.Get()) a->outputAudioMixerGroup = pitchBend;
    SoundInGameManager* sound = SoundInGameManager::Instance();
    if (sound) sound->PlayBallWinSound();
    WeakRef<SquidGameController> self(this);
    auto payout = [self] {
        SquidGameController* c = self.Get();
        if (!c) return;
        // Worked out once, so the popup's text and both of its exits use the same amount.
        const int32_t coins = Payout(c->_finalRank, c->_level);
        PopupInGameController* hub = PopupInGameController::Instance();
        if (!hub) {
            c->Finish(false, coins);
            return;
        }
        hub->OpenPopupWin(
            c->_finalRank, coins, c->_level,
            [self, coins] {
                if (SquidGameController* s = self.Get()) s->Finish(true, coins);
            },
            [self, coins] {
                if (SquidGameController* s = self.Get()) s->Finish(false, coins);
            });
    };
    if (sound) sound->PlayWinSound(payout);
    else payout();
}

void SquidGameController::Finish(bool watchedAd, int32_t coins) {
    // One payout per race, whichever exit comes first; the coins are banked before any
    // advertisement, so quitting during it loses nothing.
    if (_paid) return;
    _paid = true;
    if (GameDataManager* data = GameDataManager::Instance()) {
        // A prize of 2000 becomes 4000 after a rewarded advertisement.
        data->UpdateCoin(watchedAd ? 2 * coins : coins);
        // The saved level may pass kMaxLevel; Start clamps it when it is read back.
        data->SetSquidGameLevel(_level + 1);
    }
    // Whoever has just watched the rewarded advertisement leaves without an interstitial.
    if (watchedAd) LeaveToMenu();
    else LeaveToMenuAfterAd();
}

void SquidGameController::LeaveToMenu() {
    if (loadMenu) loadMenu();
    else SceneLoader::LoadMenu();
}

void SquidGameController::LeaveToMenuAfterAd() {
    AdManager* ads = AdManager::Instance();
    // Without an advertisement service the way to the menu must still work.
    if (!ads) {
        LeaveToMenu();
        return;
    }
    WeakRef<SquidGameController> self(this);
    ads->ShowInterstitialAd([self] {
        if (SquidGameController* r = self.Get()) r->LeaveToMenu();
    });
}

// A time scale of 0 also holds back the completion callbacks, so onGreenLight and onRedLight wait
// until the figures run again.
void SquidGameController::SetFiguresRunning(bool running) {
    for (const auto* figure : {&animBoss, &animStaff1, &animStaff2})
        if (SkeletonAnimation* s = figure->Get()) s->SetTimeScale(running ? 1.0f : 0.0f);
}

void SquidGameController::Pause() {
    // Only a race under way pauses: after its end a pause and resume must not restart it.
    if (state != GameState::Playing) return;
    SetShown(pauseButton, false);
    if (AudioSource* a = audio.Get()) a->Pause();
    state = GameState::Pause;
    // The doll and the guards freeze too: a light turning during the pause would end unseen by
    // the rivals, who only react while the race is played.
    SetFiguresRunning(false);
    for (const auto& r : listNPC)
        if (SquidPlayer* p = r.Get()) p->Pause();
}

void SquidGameController::Resume() {
    // Mirrors Pause and accepts only a paused race, so a late resume cannot turn End back into
    // Playing.
    if (state != GameState::Pause) return;
    SetShown(pauseButton, true);
    if (AudioSource* a = audio.Get()) a->UnPause();
    state = GameState::Playing;
    SetFiguresRunning(true);
    for (const auto& r : listNPC)
        if (SquidPlayer* p = r.Get()) p->Resume();
}

}  // namespace rb::game
