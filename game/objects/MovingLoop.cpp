/*
 * Lays carriers out along a path of points and keeps them circulating on it. LayOut places and
 * switches on the carriers. Start finds the segment each active one stands on and hands it to
 * MoveTo, which tweens it to the next point and calls itself again on completion.
 */
#include "game/objects/MovingLoop.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "game/objects/TargetLoop.h"

namespace rb::game {

float MovingLoop::PathLength(const std::vector<Vector3>& points) {
    float length = 0;
    for (size_t i = 1; i < points.size(); ++i) length += (points[i] - points[i - 1]).Magnitude();
    return length;
}

// Walks the segments, using up the distance on the way: for (0,0), (3,0), (3,4) and distance 5,
// the first segment takes 3 and the remaining 2 gives (3,2).
Vector3 MovingLoop::PointAtDistance(const std::vector<Vector3>& points, float distance) {
    float left = distance;
    for (size_t i = 1; i < points.size(); ++i) {
        const Vector3 along = points[i] - points[i - 1];
        const float length = along.Magnitude();
        // A repeated point makes a zero-length segment; the check avoids dividing by zero.
        if (length >= left) return length > 0 ? points[i - 1] + along * (left / length) : points[i - 1];
        left -= length;
    }
    return {};
}

void MovingLoop::LayOut(const std::function<GameObject*(GameObject& parent)>& makeCarrier) {
    GameObject* parent = targetParent.Get();
    if (!parent) return;
    const float length = PathLength(pointList);
    for (const auto& child : parent->children()) child->SetActive(false);
    targets.clear();
    for (int i = 0; i < totalTarget; ++i) {
        // Read again on each pass, since makeCarrier may add to the parent's children.
        const auto& children = parent->children();
        GameObject* carrier = static_cast<size_t>(i) < children.size() ? children[static_cast<size_t>(i)].get()
                                                                       : makeCarrier(*parent);
        if (!carrier) continue;
        // Dividing by the full count leaves the path's end free, where a carrier would jump to the
        // start: length 10 with 4 carriers gives 0, 2.5, 5 and 7.5.
        carrier->transform().SetPosition(PointAtDistance(pointList, length / static_cast<float>(totalTarget) * static_cast<float>(i)));
        carrier->SetActive(true);
        if (auto* loop = carrier->GetComponent<TargetLoop>()) targets.emplace_back(loop);
    }
}

void MovingLoop::Start() {
    targets.clear();
    if (GameObject* parent = targetParent.Get())
        for (const auto& child : parent->children())
            if (child->activeSelf())
                if (auto* loop = child->GetComponent<TargetLoop>()) targets.emplace_back(loop);
    const int count = static_cast<int>(pointList.size());
    for (const auto& ref : targets) {
        TargetLoop* carrier = ref.Get();
        if (!carrier) continue;
        const Vector3 at = carrier->transform().Position();
        int next = count;  // on no segment: past the end
        for (int i = 0; i + 1 < count; ++i) {
            const Vector3 a = pointList[static_cast<size_t>(i)], b = pointList[static_cast<size_t>(i + 1)];
            // On a segment the two distances add up to its length: between (0,0) and (10,0), a
            // carrier at (4,0) gives 4 + 6 - 10 = 0.
            if (std::fabs((a - at).Magnitude() + (at - b).Magnitude() - (b - a).Magnitude()) < kOnSegment) {
                next = i + 1;
                break;
            }
        }
        MoveTo(*carrier, next);
    }
}

void MovingLoop::MoveTo(TargetLoop& carrier, int index) {
    const int count = static_cast<int>(pointList.size());
    if (count < 2) return;
    // The ride ends before the jump, or the rider would be carried back too. The carrier then
    // stands on point 0, so its next goal is point 1.
    if (index >= count) {
        index = 1;
        carrier.OnMoveEnd();
        carrier.transform().SetPosition(pointList.front());
    }
    carrier.StartRotate(speed);
    WeakRef<MovingLoop> self(this);
    WeakRef<TargetLoop> ref(&carrier);
    Tweens::Move(carrier.transform(), pointList[static_cast<size_t>(index)], speed)
        .SetSpeedBased()
        .SetEase(Ease::Linear)
        .OnComplete([self, ref, index] {
            MovingLoop* loop = self.Get();
            TargetLoop* c = ref.Get();
            if (loop && c) loop->MoveTo(*c, index + 1);
        });
}

}  // namespace rb::game
