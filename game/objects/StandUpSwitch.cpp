/*
 * Counts the bodies standing on the plate and slides it between two marker positions. Entering
 * starts the move to the pressed marker, and leaving starts the move back once the count reaches
 * zero. The on and off events are fired from the completion of the move, so the switch state
 * trails the count.
 */
#include "game/objects/StandUpSwitch.h"

#include "engine/core/GameObject.h"
#include "engine/core/OperationRegistry.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/ContactEvent.h"
#include "engine/tween/Tweens.h"
#include "game/services/SimpleAudio.h"

namespace rb::game {

void StandUpSwitch::DeclareOperations(OperationRegistry&) {
    auto& contacts = ContactOperations<Collider2D*>::Global();
    contacts.Add<StandUpSwitch>("TriggerEnter", &StandUpSwitch::TriggerEnter);
    contacts.Add<StandUpSwitch>("TriggerExit", &StandUpSwitch::TriggerExit);
}

void StandUpSwitch::Start() {
    // Only the pictures are hidden; the markers' transforms go on serving as the plate's targets.
    for (GameObject* marker : {off.Get(), on.Get()})
        if (marker) marker->SetActive(false);
    GameObject* plate = switchObj.Get();
    GameObject* rest = isOn ? on.Get() : off.Get();
    if (plate && rest) plate->transform().SetPosition(rest->transform().Position());
}

void StandUpSwitch::TriggerEnter(Collider2D* other) {
    if (!Works(other)) return;
    ++_countTrigger;
    MoveTo(on.Get(), true);
    if (SimpleAudio* audio = simpleAudio.Get()) audio->Play();
}

void StandUpSwitch::TriggerExit(Collider2D* other) {
    if (!Works(other)) return;
    // With two bodies on, the first exit leaves 1 and returns; the second leaves 0 and releases.
    // The reset below keeps an unmatched exit from driving the count negative.
    if (--_countTrigger >= 1) return;
    _countTrigger = 0;
    MoveTo(off.Get(), false);
}

void StandUpSwitch::MoveTo(GameObject* marker, bool pressed) {
    GameObject* plate = switchObj.Get();
    if (!plate || !marker) return;
    // Killing the running move drops its completion too, so a reversed move never fires its event.
    Tweens::Kill(plate->transform());
    WeakRef<StandUpSwitch> self(this);
    // The marker's local position is the target, so plate and marker need the same parent space.
    // The callback holds a weak reference because the switch may be gone when the move ends.
    Tweens::LocalMove(plate->transform(), marker->transform().LocalPosition(), duration)
        .SetEase(Ease::Linear)
        .SetUpdate(true)
        .OnComplete([self, pressed] {
            StandUpSwitch* s = self.Get();
            if (!s) return;
            if (pressed) {
                s->SwitchOn();
                return;
            }
            s->SwitchOff();
            if (SimpleAudio* audio = s->simpleAudio.Get()) audio->Play();
        });
}

}  // namespace rb::game
