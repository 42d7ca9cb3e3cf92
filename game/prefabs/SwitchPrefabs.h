#pragma once
// Levers, pressure plates, lasers, light rays, freezing lights and ice, as level maps place them.
namespace rb::game {

class PrefabRegistry;

void RegisterSwitchPrefabs(PrefabRegistry& registry);

}  // namespace rb::game
