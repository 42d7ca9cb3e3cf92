/*
 * Lets a shove set a crate's sideways speed and runs the scraping sound from the speed the body
 * really has, whatever caused it.
 */
#include "game/objects/Box.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/services/SimpleAudio.h"

namespace rb::game {

void Box::Awake() {
    if (!rigidbody2D) rigidbody2D = GetComponent<Rigidbody2D>();
}

void Box::PushBox(MoveDirection moveDirection, float force) {
    Rigidbody2D* body = rigidbody2D.Get();
    if (!canPush || !body) return;
    // A shove is sideways only: a box pushed while falling keeps falling.
    const float d = static_cast<float>(static_cast<int>(moveDirection));
    body->SetVelocity({-d * force, body->velocity().y});
}

void Box::Update() {
    Rigidbody2D* body = rigidbody2D.Get();
    if (!body) return;
    const bool sliding = std::fabs(body->velocity().x) > kSoundSpeed;
    SimpleAudio* sound = audio.Get();
    // isPlayingSound lets the player be called only when sliding begins or ends, not every frame.
    // A speed of exactly kSoundSpeed counts as still.
    if (sliding && !isPlayingSound) {
        if (sound) sound->Play();
        isPlayingSound = true;
    } else if (!sliding && isPlayingSound) {
        if (sound) sound->Pause();
        isPlayingSound = false;
    }
}

}  // namespace rb::game
