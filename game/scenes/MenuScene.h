#pragma once
// Builds the "Menu" scene: the sky behind, the menu's interface laid out on the 1280x720
// reference screen (counters on top, the big ball in the middle, the next step at the bottom),
// the coin, heart and star bursts, the menu popups and the menu music.
namespace rb {
class Scene;
}

namespace rb::game {

void BuildMenuScene(Scene& scene);

}  // namespace rb::game
