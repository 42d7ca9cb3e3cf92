/*
 * Starts a boss fight when the ball touches the trigger. OnTrigger, reached by name through the
 * contact operations, hands the camera room to the level controller together with a callback that
 * ends the warning's looping and calls the boss in.
 */
#include "game/level/RoomTrigger.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/OperationRegistry.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/ContactEvent.h"
#include "game/level/CheckPoint.h"
#include "game/level/GamePlayController.h"
#include "game/services/SimpleAudio.h"

namespace rb::game {

void RoomTrigger::DeclareOperations(OperationRegistry&) {
    ContactOperations<Collider2D*>::Global().Add<RoomTrigger>("OnTrigger", &RoomTrigger::OnTrigger);
}

void RoomTrigger::Awake() {
    if (!collider2D) collider2D = GetComponent<Collider2D>();
}

void RoomTrigger::OnTrigger(Collider2D* other) {
    // Only the ball opens the fight: a box or an enemy pushed in must not start it.
    if (_fired || !other || !other->gameObject() || other->gameObject()->tag != kPlayerTag) return;
    GamePlayController* level = GamePlayController::Instance();
    if (!level) {
        Log::Warn("RoomTrigger: no level controller; the arena stays armed");
        return;
    }
    // Set only once a controller is found, so an entry without one can be tried again.
    _fired = true;
    if (SimpleAudio* sound = audio.Get()) sound->Play();
    // The callback may outlive this object, so it holds a weak reference and does nothing once the
    // trigger is gone.
    WeakRef<RoomTrigger> self(this);
    level->ActiveRoom(room.Get(), [self] {
        RoomTrigger* t = self.Get();
        if (!t) return;
        if (SimpleAudio* sound = t->audio.Get()) sound->SetLoop(false);
        if (GameObject* b = t->boss.Get()) OperationRegistry::Global().Call(*b, kBossAppear);
    });
    if (Collider2D* area = collider2D.Get()) area->SetEnabled(false);
    if (CheckPoint* inside = checkPoint.Get()) level->SetCheckPoint(inside, false);
}

}  // namespace rb::game
