#pragma once
// Factories for the level's wiring pieces: trigger areas, boss rooms, the camera cut-scene and
// the small helpers that ride on other objects (reset on revive, follow, shake, hide when unseen).
namespace rb::game {

class PrefabRegistry;

void RegisterLevelSupportPrefabs(PrefabRegistry& registry);

}  // namespace rb::game
