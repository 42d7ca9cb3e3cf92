/*
 * Moves the spider's body in an endless chain of tweens. ActionStep starts one leg toward the
 * marker moveDown selects; its completion redraws the thread, flips moveDown, silences the
 * movement and calls ActionStep again. Death breaks the chain, as does a missing body or marker.
 */
#include "game/enemies/E5.h"

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/GameObject.h"
#include "engine/render/LineRenderer.h"
#include "engine/tween/Tweens.h"
#include "game/services/SimpleAudio.h"
#include "engine/audio/AudioSource.h"

namespace rb::game {

void E5::Start() {
    EnemyController::Start();
    DrawSilk();
    if (moving) ActionStep();
}

void E5::DrawSilk() {
    LineRenderer* line = silk.Get();
    GameObject* anchor = top.Get();
    GameObject* body = icon.Get();
    if (!line || !anchor || !body) return;
    line->SetPositionCount(2);
    line->SetPosition(0, anchor->transform().Position());
    line->SetPosition(1, body->transform().Position());
}

void E5::ActionStep() {
    GameObject* body = icon.Get();
    GameObject* end = moveDown ? down.Get() : top.Get();
    if (!body || !end || isDie) return;
    Idle();
    // The tween works on the body's transform and may still call back after this component is
    // gone, so each callback checks a weak reference first.
    WeakRef<E5> self(this);
    Tweens::MoveY(body->transform(), end->transform().Position().y, moveSpeed)
        .SetSpeedBased()
        .SetEase(Ease::Linear)
        .SetDelay(idleDuration)
        .OnStart([self] {
            E5* e = self.Get();
            if (!e) return;
            if (SkeletonAnimation* a = e->anim.Get()) a->SetAnimation(0, e->moveAnim, true);
            e->PlaySound(e->moveSound, true);
        })
        .OnUpdate([self] {
            if (E5* e = self.Get()) e->DrawSilk();
        })
        .OnComplete([self] {
            E5* e = self.Get();
            if (!e) return;
            e->DrawSilk();
            e->moveDown = !e->moveDown;
            e->StopMoveSound();
            e->ActionStep();
        });
}

void E5::StopMoveSound() {
    SimpleAudio* sound = audio.Get();
    if (!sound) return;
    // A stopped sound puts its object to sleep; when that object is the spider's own (or holds
    // its body) only the source stops, so the spider never vanishes with its sound.
    GameObject* own = sound->gameObject();
    const GameObject* body = icon.Get();
    bool holdsSpider = own == gameObject();
    // Climbs from the body through its parents. If the sound sits on the body's parent, the second
    // pass finds it; with no body, only the spider's own object is compared.
    for (const GameObject* o = body; o && !holdsSpider; o = o->parent()) holdsSpider = o == own;
    if (holdsSpider) {
        if (AudioSource* s = sound->source()) s->Stop();
    } else {
        sound->Stop();
    }
}

void E5::Die() {
    // The leg is a tween, not a routine, so the StopAllRoutines in the base death does not end it.
    if (GameObject* body = icon.Get()) Tweens::Kill(body->transform());
    EnemyController::Die();
}

}  // namespace rb::game
