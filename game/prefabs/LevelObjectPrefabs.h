#pragma once
// Factories for the level's pick-ups, checkpoints, exit gate and hazards: each builds its trigger
// area and relay, with the defaults written beside its properties in the .cpp.
namespace rb::game {

class PrefabRegistry;

void RegisterLevelObjectPrefabs(PrefabRegistry& registry);

}  // namespace rb::game
