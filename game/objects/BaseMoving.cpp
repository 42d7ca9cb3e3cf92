/*
 * Gathers way points and moves a target to one of them at a time by tween. MoveNext and MoveBack
 * both lead to Step, which drops the running tween, starts a new one and on arrival records
 * pointIndex before calling back, so a derived class can chain its next step from there. The
 * points have to be collected before the first step.
 */
#include "game/objects/BaseMoving.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/render/LineRenderer.h"
#include "engine/tween/Tweens.h"
#include "game/services/SimpleAudio.h"

namespace rb::game {

void BaseMoving::Awake() { CollectPoints(); }

void BaseMoving::CollectPoints() {
    // Cleared first, so that a second run replaces the points instead of doubling them. Indices
    // count active children only: with the middle one of three switched off, index 1 is the last
    // child.
    pointList.clear();
    if (GameObject* parent = pointParent.Get())
        for (const auto& child : parent->children())
            if (child->activeSelf()) pointList.push_back(child->transform().Position());
    GameObject* moved = target.Get();
    if (!pointList.empty() && moved && startAtFirstPoint) moved->transform().SetPosition(pointList.front());
    if (pointList.size() >= 2)
        if (LineRenderer* drawn = line.Get()) drawn->positions = GetListPoint();
}

void BaseMoving::StopTarget() {
    // Killing by transform also stops tweens that something else started on the target.
    if (GameObject* moved = target.Get()) Tweens::Kill(moved->transform());
    currentTween.Kill();
}

void BaseMoving::MoveNext(int endIndex, std::function<void()> complete, std::function<void()> onMove,
                          std::function<void()> onStart, bool ignoreTimeScale) {
    Step(true, endIndex, std::move(complete), std::move(onMove), std::move(onStart), ignoreTimeScale);
}

void BaseMoving::MoveBack(int endIndex, std::function<void()> complete, std::function<void()> onMove,
                          std::function<void()> onStart, bool ignoreTimeScale) {
    Step(false, endIndex, std::move(complete), std::move(onMove), std::move(onStart), ignoreTimeScale);
}

void BaseMoving::Step(bool forward, int endIndex, std::function<void()> complete, std::function<void()> onMove,
                      std::function<void()> onStart, bool ignoreTimeScale) {
    GameObject* moved = target.Get();
    // With three points, -1 and 3 are ignored: the running tween goes on and the new callbacks are
    // dropped uncalled.
    if (!moved || endIndex < 0 || endIndex >= PointCount()) return;
    StopTarget();
    WeakRef<BaseMoving> self(this);
    // Speed-based, so the distance sets the time: 6 units at speed 2 take 3 s, after
    // stepStartDelay.
    currentTween = Tweens::Move(moved->transform(), pointList[static_cast<size_t>(endIndex)], forward ? speed : reserveSpeed)
                       .SetSpeedBased()
                       .SetEase(forward ? curve : reserveCurve)
                       .SetDelay(stepStartDelay)
                       .SetUpdate(ignoreTimeScale)
                       .OnStart([onStart = std::move(onStart)] {
                           if (onStart) onStart();
                       })
                       .OnUpdate([self, forward, onMove = std::move(onMove)] {
                           BaseMoving* m = self.Get();
                           if (!m) return;
                           m->OnTweenUpdate(forward);
                           if (onMove) onMove();
                       })
                       .OnComplete([self, endIndex, complete = std::move(complete)] {
                           BaseMoving* m = self.Get();
                           if (!m) return;
                           // Set before the callback, which may read it to choose the next step.
                           m->pointIndex = endIndex;
                           if (complete) complete();
                       });
}

void BaseMoving::PlayLoop(SimpleAudio* audio, const AudioClipRef& clip) {
    if (!audio || !clip) return;
    audio->gameObject()->SetActive(true);
    audio->Play(clip, true);
}

void BaseMoving::PlayOnce(SimpleAudio* audio, const AudioClipRef& clip) {
    if (!audio || !clip) return;
    audio->gameObject()->SetActive(true);
    audio->Play(clip, false);
}

}  // namespace rb::game
