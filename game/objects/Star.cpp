/*
 * Turns two kinds of contact, trigger entry and solid collision, into one collection. Each handler
 * filters its contact and passes it to a shared routine that a flag lets through once. That
 * routine reports to the level, shows the effect and hides the icon.
 */
#include "game/objects/Star.h"

#include "engine/core/GameObject.h"
#include "engine/core/OperationRegistry.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/ContactEvent.h"
#include "game/level/GamePlayController.h"

namespace rb::game {

void Star::DeclareOperations(OperationRegistry&) {
    ContactOperations<Collider2D*>::Global().Add<Star>("TriggerEnter", &Star::TriggerEnter);
    ContactOperations<const Collision2D&>::Global().Add<Star>("OnCollide", &Star::OnCollide);
}

void Star::Awake() {
    if (!collider) collider = GetComponent<Collider2D>();
}

void Star::TriggerEnter(Collider2D* other) {
    // No tag is checked here, unlike in the solid touch: whatever is off the excluded layer
    // collects the star.
    if (!other || !other->gameObject() || other->gameObject()->layer() == kExcludedLayer) return;
    Collect();
}

void Star::OnCollide(const Collision2D& contact) {
    const GameObject* other = contact.gameObject;
    if (!other || other->layer() == kExcludedLayer || other->tag != kPlayerTag) return;
    Collect();
}

void Star::Collect() {
    // Both contact paths, or several colliders, can report the same touch; the flag makes the star
    // count once.
    if (_collected) return;
    _collected = true;
    if (Collider2D* area = collider.Get()) area->SetEnabled(false);
    GameObject* shown = icon.Get();
    // The level gets the icon while it is still shown, or this object when there is no icon.
    if (auto* level = GamePlayController::Instance()) level->CollectStar(shown ? shown : gameObject());
    if (GameObject* fx = effect.Get()) {
        if (shown) fx->transform().SetPosition(shown->transform().Position());
        fx->SetActive(true);
    }
    if (shown) shown->SetActive(false);
}

}  // namespace rb::game
