/*
 * Opens the bonus wheel when the item is taken, pausing the level only if the wheel exists. The
 * item leaves the scene in either case.
 */
#include "game/objects/XCoinItem.h"

#include "engine/core/Log.h"
#include "engine/core/OperationRegistry.h"
#include "engine/physics/ContactEvent.h"
#include "game/level/GamePlayController.h"
#include "game/level/PopupInGameController.h"

namespace rb::game {

void XCoinItem::DeclareOperations(OperationRegistry& registry) {
    registry.Add<XCoinItem>("XCoin", &XCoinItem::XCoin);
    ContactOperations<Collider2D*>::Global().Add<XCoinItem>("TriggerEnter", &XCoinItem::TriggerEnter);
}

void XCoinItem::Take(bool) {
    PopupInGameController* popups = PopupInGameController::Instance();
    // Without a wheel nothing would ever resume the level.
    const bool wheel = popups && popups->popupSpinIngame;
    GamePlayController* level = GamePlayController::Instance();
    if (wheel && level) level->Pause();
    // Area and body go before the wheel opens, so the item can neither be touched again nor be
    // seen behind it.
    SwitchOffArea();
    HideBody();
    if (wheel)
        popups->OpenSpinIngame();
    else
        Log::Warn("XCoinItem: the scene has no bonus wheel; the multiplier stays as it is");
    FlyAway();
}

}  // namespace rb::game
