#pragma once
// Factories for the moving machinery: platforms, way-point walkers, rotators and conveyors.
namespace rb::game {

class PrefabRegistry;

void RegisterMovingPrefabs(PrefabRegistry& registry);

}  // namespace rb::game
