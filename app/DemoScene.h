#pragma once
// A small scene that exercises the engine until the game's own scenes take over.
namespace rb {
class Scene;
}
namespace rb::app {
void BuildDemoScene(Scene& scene);
}
