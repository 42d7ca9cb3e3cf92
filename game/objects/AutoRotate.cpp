/*
 * Turns an object about z from one listed angle to the next, each finished turn launching the
 * following one. Start snaps the target to the first angle and heads for index 1; from then on the
 * completion callback in RotateTo picks the next index.
 */
#include "game/objects/AutoRotate.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"

namespace rb::game {

void AutoRotate::Start() {
    GameObject* turned = target.Get();
    if (rotatePoints.size() < 2 || !turned) return;
    _increase = true;
    Vector3 euler = turned->transform().LocalEulerAngles();
    euler.z = rotatePoints[0].degree;
    turned->transform().SetLocalEulerAngles(euler);
    RotateTo(1);
}

void AutoRotate::RotateTo(int index) {
    GameObject* turned = target.Get();
    if (!turned) return;
    const RotatePoint& point = rotatePoints[static_cast<size_t>(index)];
    WeakRef<AutoRotate> self(this);
    // The speed is given in radians but the tween counts degrees, so 1 radian/s becomes about 57.3
    // degrees/s.
    _turn = Tweens::RotateZ(turned->transform(), point.degree, rotateSpeed * kRad2Deg)
                .SetSpeedBased()
                .SetEase(Ease::Linear)
                .SetDelay(point.stayDuration)
                .OnUpdate([self] {
                    if (AutoRotate* r = self.Get()) r->onMoving.Invoke();
                })
                .OnComplete([self, index] {
                    AutoRotate* r = self.Get();
                    if (!r) return;
                    r->onStable.Invoke();
                    const int count = static_cast<int>(r->rotatePoints.size());
                    if (r->openEnded && index == count - 1) r->_increase = false;
                    if (r->openEnded && index == 0) r->_increase = true;
                    // Three open-ended points are visited as 1, 2, 1, 0, 1; a closed loop goes 1,
                    // 2, 0, as 3 % 3 is 0.
                    const int next = ((r->_increase ? index + 1 : index - 1) % count + count) % count;
                    r->RotateTo(next);
                });
}

}  // namespace rb::game
