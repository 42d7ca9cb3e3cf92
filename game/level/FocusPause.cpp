#include "game/level/FocusPause.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "game/level/GamePlayController.h"

namespace rb::game {

void FocusPause::Update() {
    if (!Input::FocusLostThisFrame()) return;
    GamePlayController* c = level.Get();
    if (!c) c = gameObject()->GetComponent<GamePlayController>();
    // Paused, won, lost or not started yet: nothing runs on that could be missed.
    if (!c || c->gameState != GameState::Playing || !c->openPopupPause) return;
    // Straight to the popup: the pause button's click sound has no place when the window goes.
    c->openPopupPause();
}

}  // namespace rb::game
