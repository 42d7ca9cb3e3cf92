/*
 * A push picks the angle to turn to, a tween moves the lever there, and FinishTurn flips the
 * switch. Until then isOn keeps its old value, which is what both the angle choice and the final
 * flip read.
 */
#include "game/objects/JoySwitch.h"

#include "engine/core/GameObject.h"
#include "engine/core/OperationRegistry.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/ContactEvent.h"
#include "engine/tween/Tweens.h"

namespace rb::game {

void JoySwitch::DeclareOperations(OperationRegistry&) {
    ContactOperations<Collider2D*>::Global().Add<JoySwitch>("TriggerEnter", &JoySwitch::TriggerEnter);
}

void JoySwitch::Start() {
    GameObject* lever = switchObj.Get();
    if (!lever) return;
    Vector3 euler = lever->transform().LocalEulerAngles();
    // A one-time lever starts upright whatever isOn says.
    euler.z = oneTime ? 0.0f : (isOn ? onAngle : offAngle);
    lever->transform().SetLocalEulerAngles(euler);
}

void JoySwitch::TriggerEnter(Collider2D* other) {
    GameObject* lever = switchObj.Get();
    if (!lever || _turning || !Works(other)) return;
    if (oneTime && _trigger) return;
    const float bodyX = other->gameObject()->transform().Position().x;
    const float leverX = transform().Position().x;
    float target = 0;
    if (oneTime) {
        // Positive z turns anticlockwise, so a body on the left gives -90 and the lever falls to
        // the right.
        target = bodyX < leverX ? -kFallenDegrees : kFallenDegrees;
    } else {
        target = isOn ? offAngle : onAngle;
        // Mirroring the lever mirrors the side it can be pushed from.
        const float leaning = target * transform().LossyScale().x;
        if (leaning > 0 && bodyX < leverX) return;
        if (leaning < 0 && bodyX > leverX) return;
    }
    _trigger = true;
    _turning = true;
    WeakRef<JoySwitch> self(this);
    Tweens::LocalRotateZ(lever->transform(), target, duration)
        .SetEase(Ease::Linear)
        .SetUpdate(true)
        .OnComplete([self] {
            if (JoySwitch* s = self.Get()) s->FinishTurn();
        });
}

void JoySwitch::FinishTurn() {
    _turning = false;
    if (isOn)
        SwitchOff();
    else
        SwitchOn();
}

}  // namespace rb::game
