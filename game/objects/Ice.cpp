/*
 * OnActive is the light's signal and is expected again and again: the first call starts the
 * freeze, and each call restarts the hold timer. When the fade-in completes, TryClose makes the
 * box solid or, if a body is inside, leaves Update to retry every frame. Release undoes all of
 * this once the timer runs out.
 */
#include "game/objects/Ice.h"

#include "engine/core/GameObject.h"
#include "engine/core/OperationRegistry.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "game/services/SimpleAudio.h"

namespace rb::game {

void Ice::DeclareOperations(OperationRegistry& registry) { registry.Add<Ice>("OnActive", &Ice::OnActive); }

void Ice::Awake() {
    if (!collider2D) collider2D = GetComponent<BoxCollider2D>();
}

bool Ice::solid() const {
    const BoxCollider2D* box = collider2D.Get();
    return box && !box->isTrigger();
}

void Ice::OnActive() {
    if (!_activeByLight) {
        _activeByLight = true;
        if (SimpleAudio* audio = simpleAudio.Get()) audio->Play();
        Fade(1.0f);
        WeakRef<Ice> self(this);
        // Fade replaces _fade, so the callback has to be attached after it. The weak reference
        // covers ice destroyed before the fade ends.
        _fade.OnComplete([self] {
            if (Ice* ice = self.Get()) ice->TryClose();
        });
    }
    // Dropping the old timer first means only a full kHoldSeconds without another call reaches
    // Release.
    StopRoutine(_release);
    _release = StartRoutine(ReleaseLater());
}

void Ice::Update() {
    if (_closing) TryClose();
}

void Ice::TryClose() {
    _closing = BodyInside();
    if (_closing) return;
    if (BoxCollider2D* box = collider2D.Get()) box->SetTrigger(false);
}

bool Ice::BodyInside() const {
    const BoxCollider2D* box = collider2D.Get();
    // An empty blockMask means nothing can hold the ice open.
    if (!box || !box->isInWorld() || blockMask == 0) return false;
    const Rect area = box->bounds();
    // A cast of zero length is an overlap test of the box where it stands, so the direction has no
    // effect. Ignoring triggers also leaves out this box, which is one while melted.
    return !Physics2D::BoxCastAll(area.Center(), {area.width, area.height}, {0, 1}, 0.0f, blockMask,
                                  QueryTriggers::Ignore)
                .empty();
}

Routine Ice::ReleaseLater() {
    co_await WaitForSeconds(kHoldSeconds);
    Release();
}

void Ice::Release() {
    _activeByLight = false;
    // Without this, Update could still turn the melted ice solid.
    _closing = false;
    // The footing goes at once, while the picture takes kFadeSeconds to fade.
    if (BoxCollider2D* box = collider2D.Get()) box->SetTrigger(true);
    Fade(0.0f);
}

void Ice::Fade(float alpha) {
    _fade.Kill();
    SpriteRenderer* sprite = iceRenderer.Get();
    if (!sprite) {
        // Nothing to show, but the ice keeps its timing.
        _fade = Tweens::Wait(kFadeSeconds).SetTarget(*this);
        return;
    }
    WeakRef<SpriteRenderer> ref(sprite);
    _fade = Tweens::Fade([ref] { return ref ? ref->color : Color::white(); },
                         [ref](Color c) {
                             if (SpriteRenderer* r = ref.Get()) r->color = c;
                         },
                         alpha, kFadeSeconds)
                .SetTarget(*this);
}

}  // namespace rb::game
