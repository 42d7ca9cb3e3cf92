#include "game/objects/Car.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/services/SimpleAudio.h"

namespace rb::game {

void Car::Awake() {
    if (!rigidbody2D) rigidbody2D = GetComponent<Rigidbody2D>();
}

void Car::Start() {
    if (Rigidbody2D* body = rigidbody2D.Get()) body->SetConstraints(kFreezeAll);
}

void Car::OnCollisionEnter2D(const Collision2D& collision) {
    GameObject* other = collision.gameObject;
    if (!other || !other->CompareTag(kPlayerTag)) return;
    if (Rigidbody2D* body = rigidbody2D.Get()) body->SetConstraints(kConstraintsNone);
    if (!_free) {
        _free = true;
        if (SimpleAudio* horn = audio.Get()) horn->Play();
    }
    target = other;
    if (other->transform().Position().y - kRideHeight > transform().Position().y) other->SetParent(gameObject(), true);
}

void Car::OnCollisionExit2D(const Collision2D& collision) {
    GameObject* other = collision.gameObject;
    if (!other) return;
    // Only what rides this car is let go: a body parented elsewhere (the ball in a cannon, on
    // another car) stays where it is.
    if (other->parent() == gameObject()) other->SetParent(nullptr, true);
    if (target.Get() == other) target = nullptr;
}

}  // namespace rb::game
