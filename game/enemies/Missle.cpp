#include "game/enemies/Missle.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/OperationRegistry.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"

namespace rb::game {

void Missle::DeclareOperations(OperationRegistry& registry) {
    // The contact relays and the forced hurt of the base: a type's own list hides its base's.
    DamageToBall::DeclareOperations(registry);
    registry.Add<Missle>("Launch", &Missle::Launch);
}

void Missle::Awake() { _circleCollider = GetComponent<CircleCollider2D>(); }

void Missle::Launch() {
    Rigidbody2D* body = rigidBody.Get();
    if (_launched || _exploded || !body) return;
    _launched = true;
    body->SetKinematic(false);
    body->SetGravityScale(gravityScale);
    body->SetVelocity(launchVelocity);
}

void Missle::DisableCollider() {
    if (CircleCollider2D* c = _circleCollider.Get()) c->SetEnabled(false);
}

void Missle::TriggerEnter(Collider2D* other) {
    if (_exploded) return;
    DamageToBall::TriggerEnter(other);
    DisableCollider();
    const GameObject* o = other ? other->gameObject() : nullptr;
    if (IsPlayer(o)) Log::Debug(kHitLog);
    if (o && o->tag == kBulletTag) return;
    Explode();
}

void Missle::OnCollide(const Collision2D& collision) {
    if (_exploded) return;
    DamageToBall::OnCollide(collision);
    const GameObject* o = collision.gameObject;
    if (IsPlayer(o)) Log::Debug(kHitLog);
    if (o && o->tag == kBulletTag) return;
    Log::Debug(std::string("bullet collide with ") + (o ? o->name : std::string()));
    // A landed missile is only its explosion: left solid, it would hurt a ball that rolls
    // over the spot later.
    DisableCollider();
    Explode();
}

void Missle::Explode() {
    _exploded = true;
    if (SpriteRenderer* s = spriteRender.Get()) s->SetEnabled(false);
    if (GameObject* fx = effect.Get()) fx->SetActive(true);
    StartRoutine(RemoveWhenDone());
}

Routine Missle::RemoveWhenDone() {
    // Without an effect the missile stays, hidden and harmless.
    co_await WaitUntil([this] {
        GameObject* fx = effect.Get();
        if (!fx) return false;
        const ParticleSystem* ps = fx->GetComponent<ParticleSystem>();
        return !fx->activeInHierarchy() || !ps || !ps->isPlaying();
    });
    Destroy(gameObject());
}

}  // namespace rb::game
