/*
 * Carries an object along a list of points as a chain of single steps: Auto starts one, and the
 * step's completion callback calls Auto again. A closed route wraps round, while an open-ended one
 * goes up and down, with _increase holding the direction. Stop leaves pointIndex and _increase
 * alone, so Active carries on from there; DeActive breaks the chain and walks back to point 0.
 */
#include "game/objects/AutoMoving.h"

#include "engine/core/GameObject.h"
#include "engine/core/OperationRegistry.h"
#include "engine/core/Routine.h"
#include "engine/render/Renderer.h"
#include "game/services/SimpleAudio.h"

namespace rb::game {

void AutoMoving::DeclareOperations(OperationRegistry& registry) {
    registry.Add<AutoMoving>("Active", &AutoMoving::Active);
    registry.Add<AutoMoving>("DeActive", &AutoMoving::DeActive);
    registry.Add<AutoMoving>("Stop", &AutoMoving::Stop);
}

void AutoMoving::Start() {
    pointIndex = 0;
    _increase = true;
    _started = false;
    // With autoMove off and onBallEnterMove set, nothing starts here; the route waits for a call
    // such as Active.
    if (autoMove && enabled()) {
        Auto();
    } else if (!onBallEnterMove) {
        StartRoutine(WaitForSight());
    }
}

Routine AutoMoving::WaitForSight() {
    for (;;) {
        if (GameObject* seen = detectCamera.Get()) {
            auto* picture = seen->GetComponent<Renderer>();
            if (picture && picture->isVisible()) break;
        }
        co_await NextFrame{};
    }
    Auto();
}

std::vector<Vector3> AutoMoving::GetListPoint() const {
    std::vector<Vector3> points = pointList;
    // Repeats the first point so that a closed route ends where it began: 4 points become 5. With
    // two points the way back is the same line, so none is added.
    if (!openEnded && points.size() > 2) points.push_back(points.front());
    return points;
}

void AutoMoving::StepStart() {
    onStartMoving.Invoke();
    PlayLoop(simpleAudio.Get(), movingSound);
}

void AutoMoving::StepFrame() { onMovingEvent.Invoke(); }

void AutoMoving::Auto() {
    const int count = PointCount();
    // Returning before _started is set lets a later Active try again.
    if (count < 2) return;
    _started = true;
    WeakRef<AutoMoving> self(this);
    auto start = [self] {
        if (AutoMoving* m = self.Get()) m->StepStart();
    };
    auto frame = [self] {
        if (AutoMoving* m = self.Get()) m->StepFrame();
    };
    if (!openEnded) {
        MoveNext((pointIndex + 1) % count, [self] {
            AutoMoving* m = self.Get();
            if (!m) return;
            PlayOnce(m->simpleAudio.Get(), m->stopSound);
            m->onMoveNextComplete.Invoke();
            m->Auto();
        }, frame, start);
        return;
    }
    if (_increase) {
        // At the top the direction flips, and the nested Auto starts the downward step before the
        // event fires. With 3 points the targets run 1, 2, 1, 0.
        if (pointIndex >= count - 1) {
            _increase = false;
            Auto();
            onMoveNextComplete.Invoke();
            return;
        }
        MoveNext(pointIndex + 1, [self] {
            AutoMoving* m = self.Get();
            if (!m) return;
            PlayOnce(m->simpleAudio.Get(), m->stopSound);
            m->Auto();
        }, frame, start);
        return;
    }
    if (pointIndex <= 0) {
        _increase = true;
        Auto();
        onMoveBackComplete.Invoke();
        return;
    }
    MoveBack(pointIndex - 1, [self] {
        if (AutoMoving* m = self.Get()) m->Auto();
    }, frame, start);
}

void AutoMoving::Active() {
    if (!_started) Auto();
}

void AutoMoving::Stop() {
    _started = false;
    StopTarget();
}

void AutoMoving::DeActive() {
    // Already home: WalkBack leaves an open-ended route in this state, so a repeated call does
    // nothing.
    if (openEnded && !_increase && pointIndex == 0) return;
    StopTarget();
    _started = false;
    WalkBack();
}

// Back to point 0, every step backward. Going up or round the loop, the first step returns to
// the last point reached (finishing a step cut short); going down it is already past it.
void AutoMoving::WalkBack() {
    WeakRef<AutoMoving> self(this);
    auto start = [self] {
        if (AutoMoving* m = self.Get()) m->StepStart();
    };
    auto frame = [self] {
        if (AutoMoving* m = self.Get()) m->StepFrame();
    };
    const bool goingDown = openEnded && !_increase;
    const int to = goingDown ? pointIndex - 1 : pointIndex;
    if (to < 0) return;
    MoveBack(to, [self, goingDown] {
        AutoMoving* m = self.Get();
        if (!m) return;
        if (goingDown) {
            if (m->pointIndex > 0) m->WalkBack();
            else PlayOnce(m->simpleAudio.Get(), m->stopSound);
            return;
        }
        // From point 2 on the way up the steps aim at 2, 1 and 0; the index is lowered here
        // because each such step aims at pointIndex itself.
        if (m->pointIndex > 0) {
            --m->pointIndex;
            m->WalkBack();
            return;
        }
        if (m->openEnded) {
            m->_increase = false;
            PlayOnce(m->simpleAudio.Get(), m->stopSound);
        }
    }, frame, start);
}

}  // namespace rb::game
