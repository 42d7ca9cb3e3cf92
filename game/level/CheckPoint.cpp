/*
 * Turns the first touch by the player-tagged object into a lasting change of the checkpoint.
 * Physics contacts and relayed calls both end in TriggerEnter, where _reached lets only one
 * through to the level controller, the flags and the animation. ShowEffect belongs to a later
 * moment: the level's revive routine calls it when the life arrives here.
 */
#include "game/level/CheckPoint.h"

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/GameObject.h"
#include "engine/core/OperationRegistry.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/ContactEvent.h"
#include "game/level/GamePlayController.h"
#include "game/level/LevelEffects.h"

namespace rb::game {

void CheckPoint::DeclareOperations(OperationRegistry& registry) {
    registry.Add<CheckPoint>("ShowEffect", &CheckPoint::ShowEffect);
    ContactOperations<Collider2D*>::Global().Add<CheckPoint>("TriggerEnter", &CheckPoint::TriggerEnter);
}

void CheckPoint::Awake() {
    if (!collider) collider = GetComponent<Collider2D>();
}

void CheckPoint::OnTriggerEnter2D(Collider2D* other) { TriggerEnter(other); }

void CheckPoint::TriggerEnter(Collider2D* other) {
    // Several contacts can arrive in the step that switches the area off; the flag keeps it once.
    if (_reached || !other || !other->gameObject()) return;
    // The tag is tested before _reached is set, so another body rolling through does not use up
    // the checkpoint.
    if (other->gameObject()->tag != kPlayerTag) return;
    _reached = true;
    if (auto* level = GamePlayController::Instance()) level->SetCheckPoint(this, playSound);
    if (Collider2D* area = collider.Get()) area->SetEnabled(false);
    if (GameObject* off = flagOff.Get()) off->SetActive(false);
    if (GameObject* raised = flagOn.Get()) {
        raised->SetActive(true);
        LevelEffects::Spawn(LevelEffect::CheckPoint, raised->transform().Position());
    } else {
        LevelEffects::Spawn(LevelEffect::CheckPoint, transform().Position());
    }
    SkeletonAnimation* anim = animation.Get();
    // Both animations go on track 0: the loop is queued behind the single run of check and starts
    // when that ends. With check empty, on is not started either.
    if (anim && !check.empty()) {
        anim->SetAnimation(0, check, false);
        if (!on.empty()) anim->AddAnimation(0, on, true);
    }
}

void CheckPoint::ShowEffect() {
    if (GameObject* fx = reviveEffect.Get()) fx->SetActive(true);
    LevelEffects::Spawn(LevelEffect::Revive, transform().Position());
}

}  // namespace rb::game
