#pragma once
// Builds the "SquidGame" scene: the red-light/green-light race on a sand track. Eleven lanes
// run leftwards to a chequered finish line watched by the doll and two guards; the player's
// ball runs in the nearest lane (marked with an arrow), ten rivals in the others. The HUD shows
// the clock, the green-light bar, the light in words, the hold button and the pause button.
namespace rb {
class Scene;
}

namespace rb::game {

void BuildSquidGameScene(Scene& scene);

}  // namespace rb::game
