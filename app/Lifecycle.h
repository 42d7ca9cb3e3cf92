#pragma once
// The phone's life-cycle events (SDL_APP_*), as the loop hands them on: going to the background
// pauses a level (the pause popup, as a focus loss does) and writes the save, since the system
// may stop the game unseen; terminating writes the save and ends the loop; a low-memory warning
// drops what is rebuilt on demand.
#include <SDL_events.h>

namespace rb {
class Engine;
class InputSystem;
}  // namespace rb

namespace rb::app {

// True when `e` was a life-cycle event.
bool HandleLifecycleEvent(const SDL_Event& e, Engine& engine, InputSystem& input);

}  // namespace rb::app
