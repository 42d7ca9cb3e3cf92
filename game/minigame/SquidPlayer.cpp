/*
 * Moves one rival with two tweens on its body: a roll-in, and a run that stays paused until a
 * green reaction plays it. Init builds both and listens to the controller's two light events; each
 * event starts a routine that waits out a random delay, then plays or pauses the run. The run's
 * update callback turns the ball and, at the finish line, raises the rank counter kept on the
 * controller.
 */
#include "game/minigame/SquidPlayer.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "game/ball/BallAnimation.h"
#include "game/minigame/SquidGameController.h"
#include "game/services/SoundInGameManager.h"

namespace rb::game {

namespace {
constexpr float kPlaceMin = 1.0f, kPlaceMax = 3.0f;  // units behind its start mark it rolls in from
}

GameObject* SquidPlayer::Body() const {
    const BallAnimation* a = anim.Get();
    if (!a) return nullptr;
    GameObject* parent = a->gameObject()->parent();
    return parent ? parent : a->gameObject();
}

void SquidPlayer::Init(SquidGameController* controller, const std::string& skin, float finishPos, float difficulty) {
    isWin = false;
    isReady = false;
    _difficulty = std::max(0.0f, difficulty);
    _finishPosX = finishPos;
    BallAnimation* ball = anim.Get();
    if (ball) ball->SetSkin(skin);

    // Each speed gets its own random gain: at difficulty 0.3 a moveSpeed of 1.5 ends between 1.5
    // and 1.95. The fields are scaled in place, so this counts on one Init per rival.
    moveSpeed *= 1.0f + Random::Range(0.0f, _difficulty);
    rollSpeed *= 1.0f + Random::Range(0.0f, _difficulty);

    // Depth follows the lane's height, so a rival in a nearer lane draws over the one behind it.
    Vector3 own = transform().Position();
    transform().SetPosition({own.x, own.y, own.y});

    GameObject* body = Body();
    GameObject* startMark = start.Get();
    // Without a body or a start mark the rival gets no tweens or listeners, and isReady stays
    // false.
    if (!body || !startMark) return;
    const Vector3 s = startMark->transform().Position();
    // The race runs towards smaller x, so adding 1 to 3 units puts the body behind its mark; at
    // 1.5 units/s the roll-in takes about 0.7 to 2 seconds.
    body->transform().SetPosition({s.x + Random::Range(kPlaceMin, kPlaceMax), s.y, body->transform().Position().z});
    if (ball) ball->gameObject()->SetActive(true);
    _controller = controller;

    Leave();
    if (controller) {
        // These listeners hold a bare this, unlike the tween callbacks with their weak reference,
        // so Leave must remove them before the rival is gone.
        _redId = controller->onRedLight.Add([this] { OnRed(); });
        _greenId = controller->onGreenLight.Add([this] { OnGreen(); });
    }

    WeakRef<SquidPlayer> self(this);
    _approach = Tweens::MoveX(body->transform(), s.x, moveSpeed)
                    .SetSpeedBased()
                    .SetEase(Ease::Linear)
                    .SetTarget(*body)
                    .OnUpdate([self] {
                        if (SquidPlayer* p = self.Get()) p->RollStep();
                    })
                    .OnComplete([self] {
                        if (SquidPlayer* p = self.Get()) p->isReady = true;
                    });
    const float endX = end.Get() ? end.Get()->transform().Position().x : _finishPosX;
    _run = Tweens::MoveX(body->transform(), endX, moveSpeed)
               .SetSpeedBased()
               .SetEase(Ease::Linear)
               .SetTarget(*body)
               .OnUpdate([self] {
                   if (SquidPlayer* p = self.Get()) p->RunStep();
               })
               .OnComplete([self] {
                   SquidPlayer* p = self.Get();
                   if (!p) return;
                   if (BallAnimation* a = p->anim.Get()) a->PlaySmile();
                   if (auto* sound = SoundInGameManager::Instance()) sound->PlayBallWinSound();
               })
               .OnKill([self] {
                   if (SquidPlayer* p = self.Get()) p->isMoving = false;
               });
    _run.Pause();
}

// The rolling turn: towards ten degrees further round, by the rate times the frame time.
void SquidPlayer::RollStep() {
    BallAnimation* a = anim.Get();
    if (!a) return;
    Transform& t = a->transform();
    // At rollSpeed 10 a frame of 0.02 s gives 0.2, a turn of 2 degrees; the cap at 1 limits a long
    // frame to ten degrees.
    const float step = std::min(1.0f, rollSpeed * Time::deltaTime());
    Vector3 e = t.LocalEulerAngles();
    t.SetLocalEulerAngles({e.x, e.y, e.z + 10.0f * step});
}

void SquidPlayer::RunStep() {
    GameObject* body = Body();
    SquidGameController* c = _controller.Get();
    // x falls along the run, hence <=. isWin makes the crossing count once, though the tween goes
    // on calling this past the line.
    if (body && !isWin && body->transform().Position().x <= _finishPosX) {
        isWin = true;
        // Past the line it runs on to its lane's end without stopping again.
        Leave();
        if (c) ++c->playerRank;
    }
    if (isMoving && (!c || c->state != SquidGameController::GameState::Pause)) RollStep();
}

void SquidPlayer::Leave() {
    if (SquidGameController* c = _controller.Get()) {
        c->onRedLight.Remove(_redId);
        c->onGreenLight.Remove(_greenId);
    }
    _redId = _greenId = 0;
}

void SquidPlayer::OnRed() { StartReaction(false); }

void SquidPlayer::OnGreen() { StartReaction(true); }

void SquidPlayer::StartReaction(bool green) {
    const SquidGameController* c = _controller.Get();
    if (isDead || !c || c->state == SquidGameController::GameState::End ||
        c->state == SquidGameController::GameState::Pause)
        return;
    // d shortens the longest wait: with delayRed 0.4 and d 0.3 the wait lies between 0 and 0.1 s.
    // Where d exceeds the delay, the wait is 0.
    const float d = Random::Range(0.0f, _difficulty);
    RoutineHandle& slot = green ? _greenRoutine : _redRoutine;
    StopRoutine(slot);
    slot = StartRoutine(React(green, Random::Range(0.0f, std::max(0.0f, (green ? delayGreen : delayRed) - d))));
}

Routine SquidPlayer::React(bool green, float wait) {
    // The delay runs only while the race is played: a pause holds a waiting reaction too.
    co_await NextFrame{};
    float waited = Time::deltaTime();
    while (waited < wait) {
        co_await NextFrame{};
        const SquidGameController* c = _controller.Get();
        if (!c || c->state == SquidGameController::GameState::End) co_return;
        if (c->state == SquidGameController::GameState::Playing) waited += Time::deltaTime();
    }
    GameObject* body = Body();
    BallAnimation* a = anim.Get();
    // Whichever reaction runs out first cancels a waiting one of the other colour, so only one of
    // the two takes effect.
    if (green) {
        StopRoutine(_redRoutine);
        isMoving = true;
        if (a) {
            // PauseAnim gets true where the rival starts running and false where it halts.
            a->PauseAnim(true);
            a->PlayMix();
        }
        if (body) _run.Play();
    } else {
        StopRoutine(_greenRoutine);
        isMoving = false;
        if (body) {
            _approach.Pause();
            _run.Pause();
        }
        if (a) a->PauseAnim(false);
    }
}

// isDead turns true only when the death animation ends; until then the stopped routines and
// removed listeners are what keep a light from restarting the run.
void SquidPlayer::Kill() {
    StopAllRoutines();
    Leave();
    if (GameObject* b = blood.Get()) {
        b->SetActive(false);
        b->SetActive(true);
    }
    _approach.Kill();
    _run.Kill();  // its kill hook clears isMoving
    isMoving = false;
    if (BallAnimation* a = anim.Get()) {
        WeakRef<SquidPlayer> self(this);
        a->PlayDie(DamageType::Object, [self] {
            SquidPlayer* p = self.Get();
            if (!p) return;
            p->isDead = true;
            if (BallAnimation* ball = p->anim.Get()) ball->PauseAnim(false);
        });
    }
}

// Stores whether the rival was running, for Resume to restore. The calls must alternate: a second
// Pause in a row would store false, and Resume would leave it standing.
void SquidPlayer::Pause() {
    _tempMoving = isMoving;
    isMoving = false;
    _approach.Pause();
    _run.Pause();
    if (BallAnimation* a = anim.Get()) a->PauseAnim(false);
}

void SquidPlayer::Resume() {
    isMoving = _tempMoving;
    if (!isMoving) return;
    if (BallAnimation* a = anim.Get()) {
        a->PauseAnim(true);
        a->PlayMix();
    }
    _run.Play();
}

void SquidPlayer::OnDestroy() { Leave(); }

}  // namespace rb::game
