/*
 * Turns a target between two stored angles with a tween whose callbacks start and end the moving
 * sound. Both switch operations go through one routine, differing only in the angles and in how
 * the sound ends. The starting pose is set directly, without tween or sound.
 */
#include "game/objects/TriggerRotate.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/OperationRegistry.h"
#include "engine/tween/Tweens.h"
#include "game/services/SimpleAudio.h"

namespace rb::game {

void TriggerRotate::DeclareOperations(OperationRegistry& registry) {
    registry.Add<TriggerRotate>("SwitchOn", &TriggerRotate::SwitchOn);
    registry.Add<TriggerRotate>("SwitchOff", &TriggerRotate::SwitchOff);
}

void TriggerRotate::Start() {
    if (GameObject* turned = target.Get()) turned->transform().SetLocalEulerAngles(IsOn ? end : start);
}

void TriggerRotate::SwitchOn() { TurnTo(end, true); }
void TriggerRotate::SwitchOff() { TurnTo(start, false); }

void TriggerRotate::TurnTo(Vector3 angles, bool pauseAtEnd) {
    GameObject* turned = target.Get();
    if (!turned) return;
    // A turn in progress is dropped, so the new one starts from the present angle and the two do
    // not fight over the target.
    Tweens::Kill(turned->transform());
    WeakRef<TriggerRotate> self(this);
    // Being speed based, the tween reads `speed` as a rate, not a duration: a 45 degree turn at 90
    // takes half a second.
    Tweens::LocalRotate(turned->transform(), angles, speed)
        .SetSpeedBased()
        .SetEase(Ease::Linear)
        .OnStart([self] {
            TriggerRotate* r = self.Get();
            if (!r || !r->movingSound) return;
            if (SimpleAudio* audio = r->simpleAudio.Get()) {
                // The audio object may be inactive in the scene, and an inactive object cannot
                // play.
                audio->gameObject()->SetActive(true);
                audio->Play(r->movingSound, true);
            }
        })
        .OnComplete([self, pauseAtEnd] {
            TriggerRotate* r = self.Get();
            SimpleAudio* audio = r ? r->simpleAudio.Get() : nullptr;
            if (!audio) return;
            // Pausing keeps the playing position, while stopping returns the clip to its
            // beginning.
            if (pauseAtEnd) audio->Pause();
            else if (AudioSource* source = audio->source()) source->Stop();
        });
}

}  // namespace rb::game
