/*
 * Walks a target along its way-points one step at a time, each finished step calling the walk
 * again until the end is reached. The direction flag and the current point index carry the state
 * between steps, so a command given midway picks up from there. A first command may be wrapped in
 * a cut-scene, which hands its own ending to the walk as the completion callback.
 */
#include "game/objects/TriggerMoving.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/OperationRegistry.h"
#include "game/level/CinematicView.h"
#include "game/objects/PivotGear.h"
#include "game/services/SimpleAudio.h"

namespace rb::game {

void TriggerMoving::DeclareOperations(OperationRegistry& registry) {
    registry.Add<TriggerMoving>("Active", &TriggerMoving::Active);
    registry.Add<TriggerMoving>("DeActive", &TriggerMoving::DeActive);
}

void TriggerMoving::Start() {
    pivotRotateDir = PivotRotateDirection(pointList);
    pointIndex = 0;
}

void TriggerMoving::OnTweenUpdate(bool onMoveNext) { TurnPivotGear(pivotGear.Get(), pivotRotateDir, onMoveNext); }

void TriggerMoving::Active() {
    if (useCinematic) {
        PlayCinematic(true);
        return;
    }
    // The running step is stopped first, so that two steps never pull the target at once.
    StopTarget();
    MoveOn({});
}

void TriggerMoving::DeActive() {
    if (useCinematic) {
        PlayCinematic(false);
        return;
    }
    StopTarget();
    MoveOff({});
}

void TriggerMoving::Ended(const std::function<void()>& complete) {
    // The callback runs before the sound is dealt with. With a stop clip that clip is played;
    // without one the source is simply silenced.
    if (complete) complete();
    if (stopSound) {
        PlayOnce(simpleAudio.Get(), stopSound);
    } else if (SimpleAudio* audio = simpleAudio.Get()) {
        if (AudioSource* source = audio->source()) source->Stop();
    }
}

void TriggerMoving::MoveOn(std::function<void()> complete) {
    if (PointCount() == 0) return;
    WeakRef<TriggerMoving> self(this);
    // The step holds the walker weakly, so a walk whose walker has been destroyed just ends.
    auto again = [self, complete] {
        if (TriggerMoving* m = self.Get()) m->MoveOn(complete);
    };
    if (!_increase) {
        // Finishes a backward step cut short, or is a step of no length.
        _increase = true;
        MoveNext(pointIndex, again, {}, {}, true);
        return;
    }
    // Where the target stands decides, not this walker's own object: the two differ whenever
    // the walker drives another object.
    const GameObject* moved = target.Get();
    // The walk ends when no next point is left, when the target already stands within kSamePlace
    // of it, or when the target is gone.
    const int next = pointIndex + 1;
    if (moved && next < PointCount() &&
        (moved->transform().Position() - pointList[static_cast<size_t>(next)]).Magnitude() >= kSamePlace) {
        MoveNext(next, again, {}, {}, true);
        return;
    }
    Ended(complete);
    // Clearing the flag makes the next MoveOff start with the point before this one instead of
    // finishing a forward step.
    _increase = false;
}

void TriggerMoving::MoveOff(std::function<void()> complete) {
    if (PointCount() == 0) return;
    WeakRef<TriggerMoving> self(this);
    // The flag stays set all the way down, so each call comes back through this branch: from index
    // 2 the target goes to points 2, 1 and 0, and then the walk ends.
    if (_increase) {
        // Finishes a forward step cut short, then walks down.
        MoveBack(pointIndex, [self, complete] {
            TriggerMoving* m = self.Get();
            if (!m) return;
            if (m->pointIndex > 0) {
                --m->pointIndex;
                m->MoveOff(complete);
                return;
            }
            m->_increase = false;
            m->Ended(complete);
        }, {}, {}, true);
        return;
    }
    if (pointIndex <= 0) return;
    MoveBack(pointIndex - 1, [self, complete] {
        TriggerMoving* m = self.Get();
        if (!m) return;
        if (m->pointIndex > 0) m->MoveOff(complete);
        else m->Ended(complete);
    }, {}, {}, true);
}

void TriggerMoving::PlayCinematic(bool on) {
    // Cleared before anything else, so the cut-scene is shown once. The calls to Active() and
    // DeActive() below also rely on it: with the flag still set they would come straight back here
    // without end.
    useCinematic = false;
    CinematicView* view = CinematicView::Instance();
    WeakRef<TriggerMoving> self(this);
    if (!view) {
        // No cut-scene in this level: the walk still happens.
        if (on) Active();
        else DeActive();
        return;
    }
    WeakRef<CinematicView> viewRef(view);
    // Runs at the end of the walk and lets the view go on from the frozen shot, provided both
    // objects still exist.
    auto done = [self, viewRef] {
        TriggerMoving* m = self.Get();
        CinematicView* v = viewRef.Get();
        if (m && v) m->StartRoutine(v->JumpNext());
    };
    view->StartFrozenCinematic(target.Get() ? target.Get() : gameObject(), [self, on, done] {
        TriggerMoving* m = self.Get();
        if (!m) return;
        if (on) {
            m->StopTarget();
            m->MoveOn(done);
        } else {
            m->MoveOff(done);
        }
    });
}

}  // namespace rb::game
