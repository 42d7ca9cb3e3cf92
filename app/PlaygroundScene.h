#pragma once
// A small course for trying the ball: ground, a wall, a ledge and a box to push. Registered as
// "BallPlayground"; input replays drive it in the end-to-end tests.
#include <string>

namespace rb {
class Scene;
class SceneManager;
}  // namespace rb

namespace rb::app {

inline constexpr const char* kPlaygroundScene = "BallPlayground";

void BuildPlaygroundScene(Scene& scene);
void RegisterPlaygroundScene(SceneManager& scenes);
// "ball x y box x y", rounded to a thousandth, for comparing runs.
std::string DescribePlayground(const Scene& scene);

}  // namespace rb::app
