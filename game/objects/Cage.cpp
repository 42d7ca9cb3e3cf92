/*
 * Decides at start whether the cage has an occupant, dresses the caged ball in its skin, and opens
 * the cage once on contact. Start hides the whole object when the level offers nobody; otherwise
 * TriggerEnter plays the release and reports it to the level controller.
 */
#include "game/objects/Cage.h"

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/GameObject.h"
#include "engine/core/OperationRegistry.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/ContactEvent.h"
#include "game/data/GameDataManager.h"
#include "game/data/SkinData.h"
#include "game/level/GamePlayController.h"
#include "game/services/Extended.h"
#include "game/services/SoundInGameManager.h"

namespace rb::game {

void Cage::DeclareOperations(OperationRegistry&) {
    ContactOperations<Collider2D*>::Global().Add<Cage>("TriggerEnter", &Cage::TriggerEnter);
}

std::string Cage::RescueSkin(int level) {
    GameDataManager* data = GameDataManager::Instance();
    // The manager's own catalogue goes first; the shared one serves when the manager or its
    // catalogue is missing.
    const SkinData* skins = data && data->skinData ? data->skinData : SkinData::Instance();
    // The first match in catalogue order wins if several skins name the same level.
    for (const SkinInfo& s : skins->Skins())
        if (s.unlockType == UnlockType::Level && s.unlockValue == level) return s.skinName;
    return {};
}

void Cage::Awake() {
    if (!collider) collider = GetComponent<Collider2D>();
}

void Cage::Start() {
    GamePlayController* level = GamePlayController::Instance();
    GameDataManager* data = GameDataManager::Instance();
    // No level controller gives an empty name, and the test below checks that first, so level is
    // not read when null.
    const std::string skin = level ? RescueSkin(level->level) : std::string();
    // A replayed level, or one without a rescue skin, has nobody in its cage.
    if (skin.empty() || !data || level->level != data->GetCurrentLevel()) {
        gameObject()->SetActive(false);
        return;
    }
    trySkinName = skin;
    if (SkeletonAnimation* ball = ballImprisoned.Get()) {
        ball->SetInitialSkinAndRebuild(skin);
        if (!startAnimation.empty()) ball->SetAnimation(0, startAnimation, true);
    }
}

void Cage::TriggerEnter(Collider2D* other) {
    // The layer test comes before _broken is set, so a touch from another layer leaves the cage
    // closed and ready.
    if (_broken || !other || !Extended::IsInLayerMask(other->gameObject(), triggerLayer)) return;
    _broken = true;
    if (Collider2D* area = collider.Get()) area->SetEnabled(false);
    if (SkeletonAnimation* cage = cageSkeleton.Get(); cage && !cageBreakAnim.empty())
        cage->SetAnimation(0, cageBreakAnim, false);
    if (SkeletonAnimation* ball = ballImprisoned.Get(); ball && !rescueAnimation.empty())
        ball->SetAnimation(0, rescueAnimation, true);
    if (auto* sound = SoundInGameManager::Instance()) {
        sound->PlayRescueSound();
        sound->PlayCageBreakSound();
    }
    if (GamePlayController* level = GamePlayController::Instance()) level->SetCageBroken();
}

}  // namespace rb::game
